// The requests a module leaves in the command queue while its procedure
// runs; the field set carries them out after it returns. The kind numbers
// are the module protocol's; a range to calculate as if typed has the kind
// of a plain range and is told apart by its class.
#pragma once

#include <cstdint>

#include <blankor/interface.h>

#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class IRozkaz : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{E61B4841-9822-4135-BEF3-EC9DC6AB6A8B}");

  virtual uint8_t GetTypRozkazu() noexcept = 0;
  virtual void SetTypRozkazu(uint8_t Value) noexcept = 0;

 protected:
  ~IRozkaz() = default;
};

class TRozkaz : public core::Implements<core::TKemoLibInterfacedObject, IRozkaz> {
 public:
  static constexpr uint8_t kObliczajPola = 1;
  static constexpr uint8_t kWezKolPoruszania = 2;
  static constexpr uint8_t kWezKolObliczen = 3;
  static constexpr uint8_t kWezPodpola = 8;

  explicit TRozkaz(uint8_t typ) : FTypRozkazu(typ) {}

  uint8_t GetTypRozkazu() noexcept override { return FTypRozkazu; }
  void SetTypRozkazu(uint8_t Value) noexcept override { FTypRozkazu = Value; }

 private:
  uint8_t FTypRozkazu;
};

// Calculate the fields from nrPolaOd to nrPolaDo.
class TRozkaz_ObliczajPola : public TRozkaz {
 public:
  TRozkaz_ObliczajPola(uint16_t od, uint16_t do_)
      : TRozkaz(kObliczajPola), nrPolaOd(od), nrPolaDo(do_) {}

  uint16_t nrPolaOd;
  uint16_t nrPolaDo;
};

// Calculate them as if each had been changed by the user.
class TRozkaz_ObliczajPolaJakoSender : public TRozkaz_ObliczajPola {
 public:
  using TRozkaz_ObliczajPola::TRozkaz_ObliczajPola;
};

// Take the movement queue again.
class TRozkaz_WezKolPoruszania : public TRozkaz {
 public:
  TRozkaz_WezKolPoruszania() : TRozkaz(kWezKolPoruszania) {}
};

// Take the calculation queue again.
class TRozkaz_WezKolObliczen : public TRozkaz {
 public:
  TRozkaz_WezKolObliczen() : TRozkaz(kWezKolObliczen) {}
};

// The sub-fields changed: rebuild them after the calculation.
class TRozkaz_WezPodpola : public TRozkaz {
 public:
  TRozkaz_WezPodpola() : TRozkaz(kWezPodpola) {}
};

}  // namespace blankor::calc
