# Top-level commands: `make test` and `make run` (see README.md).
JOBS     ?= $(shell nproc)
# Tests run in more jobs than a small machine has processors: a window test often waits on the toolkit and
# the X server, which left a quarter of two processors idle; a larger machine keeps one job per processor.
TEST_JOBS ?= $(shell n=$(JOBS); echo $$((n <= 4 ? 2 * n : n)))
BUILD    ?= build
RELEASE  ?= build-release
# The product `make run` starts: microscope (`vireon`) or astronomy (`astryn`).
MODE     ?= microscope
FUZZ     ?= build-fuzz
TSAN     ?= build-tsan
# Seconds each fuzz target runs.
FUZZ_SECONDS ?= 30
# `make build BUILD_TESTS=OFF` builds the product libraries and programs alone.
BUILD_TESTS ?= ON
GENERATE  = cmake -S . -G Ninja -Wno-dev

# The sanitizer build and the optimised build compile with clang unless the command line names another
# compiler (`make build CC=gcc CXX=g++`); a folder is made again when its compiler changes.
ifeq ($(origin CC),default)
CC = clang-16
endif
ifeq ($(origin CXX),default)
CXX = clang++-16
endif
CONFIGURED_CXX = $(shell sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' $(BUILD)/CMakeCache.txt 2>/dev/null)

.PHONY: deps hooks build test check style-check release bench fuzz tsan format clean

deps: hooks
	bash scripts/install-deps.sh

# A commit runs `make check` first; an existing hook of the developer's own is left alone.
hooks:
	@hook=$$(git rev-parse --git-path hooks/pre-commit 2>/dev/null) && [ -n "$$hook" ] && [ ! -e "$$hook" ] && \
		mkdir -p "$$(dirname "$$hook")" && cp scripts/pre-commit "$$hook" && chmod +x "$$hook" || true

# CMake drops every other setting of a cache whose compiler changes, so the cache goes first. A warning in
# our own code stops this build.
build: deps
	@if [ -f $(BUILD)/CMakeCache.txt ] && [ "$(CONFIGURED_CXX)" != "$(shell command -v $(CXX))" ]; then \
		rm -rf $(BUILD)/CMakeCache.txt $(BUILD)/CMakeFiles; fi
	@[ -f $(BUILD)/build.ninja ] && grep -q '^WARNINGS_AS_ERRORS:BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null && \
		grep -q '^BUILD_TESTS:BOOL=$(BUILD_TESTS)$$' $(BUILD)/CMakeCache.txt || \
		$(GENERATE) -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON -DWARNINGS_AS_ERRORS=ON \
			-DBUILD_TESTS=$(BUILD_TESTS) -DCMAKE_C_COMPILER=$(CC) -DCMAKE_CXX_COMPILER=$(CXX)
	cmake --build $(BUILD) -j $(JOBS)

# Every tracked C and C++ file as clang-format writes it, opening with its purpose line.
style-check:
	@bash scripts/check-style.sh $(JOBS)

# What a commit must pass, quickly: the style and a build without warnings (tests stay with `make test`).
check: style-check build

# Ends with the wall and processor times of the build and of the tests, so a slow or growing run shows in
# any log. Processor time is user + system time of every process the shell waited for (compiler, linker,
# tests and the displays they use), read from the shell's own entry in /proc: ticks of user and system
# time of its waited-for children are its 16th and 17th fields, the 14th and 15th after "pid (name) ".
test: deps
	@children() { read -r stat </proc/$$$$/stat; set -- $${stat##*) }; echo "$${14} $${15}"; }; \
	hz=$$(getconf CLK_TCK); \
	seconds() { echo $$(( ($$1 + hz / 2) / hz )); }; \
	report() { echo "$$1: $$2 s wall, $$(seconds $$(($$5 - $$3 + $$6 - $$4))) s processor" \
	  "(user $$(seconds $$(($$5 - $$3))) s + system $$(seconds $$(($$6 - $$4))) s)"; }; \
	start=$$(date +%s); set -- $$(children); cpu_start="$$1 $$2"; \
	$(MAKE) --no-print-directory style-check build; status=$$?; \
	built=$$(date +%s); set -- $$(children); cpu_built="$$1 $$2"; \
	if [ $$status -eq 0 ]; then \
	  bash scripts/run-tests.sh $(BUILD) $(TEST_JOBS); \
	  status=$$?; \
	fi; \
	done=$$(date +%s); set -- $$(children); cpu_done="$$1 $$2"; \
	report "build time" $$((built - start)) $$cpu_start $$cpu_built; \
	report "test time" $$((done - built)) $$cpu_built $$cpu_done; \
	report "build and tests" $$((done - start)) $$cpu_start $$cpu_done; \
	exit $$status

run: deps
	RELEASE=$(RELEASE) MODE=$(MODE) CC=$(CC) CXX=$(CXX) bash scripts/run.sh

# The optimised build is made with the compiler of the tests and stops on a warning in our code, like `build`.
release: deps
	@CC=$(CC) CXX=$(CXX) bash scripts/configure-release.sh $(RELEASE)
	cmake --build $(RELEASE) -j $(JOBS)

bench: deps
	@CC=$(CC) CXX=$(CXX) bash scripts/configure-release.sh $(RELEASE)
	cmake --build $(RELEASE) -j $(JOBS) --target bench_programs
	@for program in $(RELEASE)/bin/bench_*; do echo "== $$program"; "$$program" || exit 1; done
	@# The image operations and filters are also compared on one thread each side, where neither can hide
	@# its cost behind threads.
	@for program in bench_image_ops bench_filters; do echo "== $(RELEASE)/bin/$$program on one thread"; \
		BENCH_THREADS=1 $(RELEASE)/bin/$$program || exit 1; done
	@# The runs above take the processor's best instruction set; a processor with AVX-512 runs the demosaic
	@# and frame-path benchmarks once more on its AVX2 path, which processors without AVX-512 take.
	@if grep -qw avx512bw /proc/cpuinfo; then for program in bench_demosaic bench_demosaic_methods bench_frame_path; do \
		echo "== $(RELEASE)/bin/$$program with ZENVOYCAM_CPU_LEVEL=avx2"; \
		ZENVOYCAM_CPU_LEVEL=avx2 $(RELEASE)/bin/$$program || exit 1; done; fi

fuzz: deps
	@[ -f $(FUZZ)/build.ninja ] || CC=clang-16 CXX=clang++-16 $(GENERATE) -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DENABLE_SANITIZERS=ON -DBUILD_FUZZ=ON -DBUILD_TESTS=OFF
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets
	bash fuzz/run.sh $(FUZZ)/bin $(FUZZ_SECONDS)

# The focus-stacking engine and its worker threads, and the live stitcher's thread, under ThreadSanitizer,
# in a build of their own; then the live windows of both, stopped and closed while frames arrive (the X and
# GL libraries take their locks by ways the sanitizer cannot follow, so their lock reports are left out).
# The runtime is shared, so the driver library (linked with no undefined symbols) finds it too.
TSAN_CHECKS = suppressions=$(CURDIR)/tests/tsan.supp halt_on_error=1
TSAN_LINK = -fsanitize=thread -shared-libsan -Wl,-rpath,$(shell clang++-16 --print-runtime-dir)
tsan: deps
	@[ -f $(TSAN)/build.ninja ] || CC=clang-16 CXX=clang++-16 $(GENERATE) -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
		"-DCMAKE_EXE_LINKER_FLAGS=$(TSAN_LINK)" "-DCMAKE_SHARED_LINKER_FLAGS=$(TSAN_LINK)"
	cmake --build $(TSAN) -j $(JOBS) --target vireon_multi_tests vireon_live_tests
	TSAN_OPTIONS="$(TSAN_CHECKS)" $(TSAN)/bin/vireon_multi_tests --gtest_filter='Edf*:LiveStitcher*'
	TSAN_OPTIONS="$(TSAN_CHECKS) report_mutex_bugs=0" ZENVOYCAM_SIM_FRAME_MS=100 xvfb-run -a -s "-screen 0 1600x1000x24" $(TSAN)/bin/vireon_live_tests \
		--gtest_filter='LiveEdfTest.StopsInMidStream*:LiveStitchTest.Closing*'

format:
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RELEASE) $(FUZZ) $(TSAN)
