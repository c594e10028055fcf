# The two commands of a fresh clone:
#   make run   set up, build the program, run the example script in batch mode (the PM motor;
#              another with EXAMPLE=examples/machine.qsl)
#   make test  set up, build with the sanitizers, run every test
# and for the edit-compile loop:
#   make test-quick  the same build, the unit tests only (no end-to-end runs, no tmux)
JOBS ?= $(shell nproc)
EXAMPLE ?= examples/pm_motor.qsl
# The build whose program `make run` runs: release (the default), or test, the sanitized build
# of `make test` (CI, which has just built it).
RUN_BUILD ?= release
FUZZ_SECONDS ?= 20
FUZZ_BUDGET ?=
FUZZ_OPT ?= 1

.PHONY: setup release release-config program debug run test test-quick bench fuzz clean

setup:
	@scripts/setup

# The release build in build/release: `make release` builds the program and the benchmarks,
# `make program` (and so `make run`) the program alone, `make bench` the benchmarks.
release-config: setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELM_TESTS=OFF -DQUELM_UNITY_CORE=ON

release: release-config
	cmake --build build/release -j $(JOBS)

program: release-config
	cmake --build build/release -j $(JOBS) --target quelm

# The example runs in build/run (its log and journal go there); the log is shown afterwards.
# The default example's log is then compared with the block README.md shows of it.
run: $(if $(filter test,$(RUN_BUILD)),debug,program)
	@mkdir -p build/run
	@cd build/run && ../$(RUN_BUILD)/src/quelm -b $(abspath $(EXAMPLE)); status=$$?; \
	  cat QUELM-QSL.log; exit $$status
	@$(if $(filter examples/pm_motor.qsl,$(EXAMPLE)),scripts/check-readme-run build/run/QUELM-QSL.log)

debug: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUELM_SANITIZE=ON -DQUELM_BENCH=OFF -DQUELM_UNITY_CORE=ON
	cmake --build build/test -j $(JOBS)

# ctest runs JOBS shards that compute and, beside them, those that mostly wait (scripts/run-tests).
test: debug
	@rm -f build/test/test-results/*.json
	scripts/run-tests build/test $(JOBS) --output-on-failure
	@scripts/test-count build/test

test-quick: debug
	@rm -f build/test/test-results/*.json
	scripts/run-tests build/test $(JOBS) --output-on-failure -L unit
	@scripts/test-count build/test

# The benchmarks that repeat their loop until it has run for a while run it for 0.1 s (the
# library's default of 0.5 s took about three minutes of the run on two cores for the hundred
# such benchmarks).
bench: release-config
	cmake --build build/release -j $(JOBS) --target quelm_bench
	build/release/bench/quelm_bench --benchmark_min_time=0.1

# The fuzz targets of the file readers, each run for FUZZ_SECONDS (20 by default), four at a
# time (FUZZ_JOBS), built at -O$(FUZZ_OPT) (1 by default; 0 builds in half the time). With
# FUZZ_BUDGET the runs of all targets share that many seconds of wall time.
fuzz: setup
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_BUDGET=$(FUZZ_BUDGET) FUZZ_OPT=$(FUZZ_OPT) scripts/fuzz

clean:
	rm -rf build
