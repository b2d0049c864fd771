# The two commands of the README, plus the pieces they are made of.
#   make run   installs what is missing, builds and starts Blankor32Pro
#   make test  installs what is missing, builds with sanitizers (the benchmarks too,
#              built only) and runs every test (the fuzz targets' corpora replayed
#              among them)
#   make fuzz  fuzzes every parser of outside input, FUZZ_SECONDS seconds each

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(notdir $(wildcard fuzz/corpus/*))

.PHONY: run test deps build build-test bench fuzz format clean

deps:
	@tools/install-deps

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBLANKOR_BUILD_TESTS=OFF

# The benchmarks are built with the tests, never run there, so that they
# cannot stop building unseen.
$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DBLANKOR_SANITIZE=ON \
	  -DBLANKOR_BUILD_FUZZ=ON -DBLANKOR_BUILD_BENCH=ON

build: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/apps/Blankor32Pro

test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: deps
	cmake -S . -B build/bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release \
	  -DBLANKOR_BUILD_TESTS=OFF -DBLANKOR_BUILD_BENCH=ON
	cmake --build build/bench -j $(JOBS)

# libFuzzer with clang 16; inputs it finds go to build/fuzz/corpus/<target>,
# failing ones to build/fuzz/findings/<target>, and the first failure stops.
fuzz:
	@tools/install-deps fuzz
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS=-O1 -DBLANKOR_SANITIZE=ON \
	  -DBLANKOR_BUILD_TESTS=OFF -DBLANKOR_BUILD_FUZZ=ON -DBLANKOR_FUZZ_ENGINE=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$target $(FUZZ_DIR)/findings/$$target; \
	  echo "== $$target: $(FUZZ_SECONDS) s"; \
	  ASAN_SYMBOLIZER_PATH=$${ASAN_SYMBOLIZER_PATH:-$$(command -v llvm-symbolizer)} \
	  $(FUZZ_DIR)/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -malloc_limit_mb=512 -artifact_prefix=$(FUZZ_DIR)/findings/$$target/ \
	    $(FUZZ_DIR)/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
