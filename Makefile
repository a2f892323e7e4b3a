# The README's commands. Every target installs what is missing first, so a fresh Debian 12
# machine needs nothing else.
BUILD_DIR ?= build
JOBS ?= 2
CMAKE_FLAGS ?=
# Where `make install` puts the programs: ~/.local for one user, /usr/local (with sudo) for all.
PREFIX ?= $(HOME)/.local

.PHONY: deps configure build run test bench install uninstall fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	$(BUILD_DIR)/bin/snapkeep

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) -j$(JOBS) --target benchmarks
	@scripts/run-benchmarks $(BUILD_DIR)

# Not on top of `build`: under sudo, scripts/install builds as the checkout's owner.
install:
	@scripts/install "$(PREFIX)" $(BUILD_DIR) $(JOBS)

uninstall:
	@scripts/uninstall "$(PREFIX)"

fuzz:
	@scripts/install-deps --fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNAPKEEP_CORE_ONLY=ON -DSNAPKEEP_FUZZ=ON -DSNAPKEEP_BENCH=OFF >/dev/null
	cmake --build build-fuzz -j$(JOBS) --target fuzzers
	@echo "Fuzzers are in build-fuzz/bin; run e.g. build-fuzz/bin/fuzz_jpeg -max_total_time=300 CORPUS"

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz
