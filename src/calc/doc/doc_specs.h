// The attachments a form accepts, read from its module's alias table, and
// the documents that may be its parents, read from its dependency table.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class TParentDocSpec : public core::Implements<core::TKemoLibInterfacedObject, IParentDocSpec> {
 public:
  explicit TParentDocSpec(QString symbol) : FSymbol(std::move(symbol)) {}
  QString GetSymbol() override { return FSymbol; }

 private:
  QString FSymbol;
};

class TChildDocSpec : public core::Implements<core::TKemoLibInterfacedObject, IChildDocSpec> {
 public:
  TChildDocSpec(QString symbol, QString aliasMatrix, QString caption)
      : FSymbol(std::move(symbol)),
        FAliasMatrix(std::move(aliasMatrix)),
        FCaption(std::move(caption)) {}

  QString GetAliasMatrix() override { return FAliasMatrix; }
  QString GetCaption() override { return FCaption; }
  int32_t GetMaxCount() override { return FMaxCount; }
  QString GetSymbol() override { return FSymbol; }
  int32_t ChoiceGroupCount() override { return static_cast<int32_t>(FChoiceGroups.size()); }
  QString GetChoiceGroups(int32_t index) override { return ItemOf(FChoiceGroups, index); }
  int32_t ParentsAliasesCount() override { return static_cast<int32_t>(FParentAliases.size()); }
  QString GetParentsAliases(int32_t index) override { return ItemOf(FParentAliases, index); }

 private:
  friend std::vector<IntfPtr<TChildDocSpec>> ReadChildDocSpecs(const QString& aliasTable);
  static QString ItemOf(const QStringList& items, int32_t index) {
    return index >= 0 && index < items.size() ? items[index] : QString();
  }

  QString FSymbol;
  QString FAliasMatrix;
  QString FCaption;
  int32_t FMaxCount = 0;
  QStringList FParentAliases;
  QStringList FChoiceGroups;
};

// Lines "A_<template>=<form symbol>", each followed by its "OPIS_" caption,
// "GR_" choice groups and "PAR_" sibling aliases; consecutive lines of one
// numbered family merge into one specification with a "%" template.
std::vector<IntfPtr<TChildDocSpec>> ReadChildDocSpecs(const QString& aliasTable);

// One specification per distinct calling alias of the dependency table, in
// sorted order.
std::vector<IntfPtr<TParentDocSpec>> ReadParentDocSpecs(const QString& dependencyTable);

}  // namespace blankor::calc
