# The two commands a new machine needs are `make run` and `make test`; both install
# what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-asan test-tsan fuzz bench figures format clean data data-preview fonts

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The program reads the spoken demo set from the Data folder beside it. Only the program
# and its data are built, so a first start does not wait for the whole test suite.
run: data
	cmake --build $(BUILD) -j $(JOBS) --target vintrel
	env -u VINTREL_DATA_DIR $(BUILD)/game/vintrel

# The demo set: the spoken one beside the program, the silent one the tests read,
# and pictures of every resource to look at.
data: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target vintrel_data_spoken

data-preview: build
	cmake --build $(BUILD) --target vintrel_data_preview

# The checked-in fonts of data/fonts, rebuilt from DejaVu Sans and Sans Bold
# (data/fonts/fonts.txt).
DEJAVU ?= /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
DEJAVU_MONO ?= /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
DEJAVU_BOLD ?= /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
fonts: build
	while read -r file size kind; do \
	  case "$$file" in ''|'#'*) continue;; esac; \
	  ttf=$(DEJAVU); solid=; \
	  case "$$kind" in solid) solid=--solid;; mono) ttf=$(DEJAVU_MONO);; bold) ttf=$(DEJAVU_BOLD);; esac; \
	  $(BUILD)/tools/font/vintrel-font data/fonts/$$file --ttf $$ttf --size $$size $$solid || exit 1; \
	done < data/fonts/fonts.txt

test: build
	cmake --build $(BUILD) --target vintrel_data_test
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

# Sanitizer builds live in folders of their own so they never mix with the plain build.
test-asan: build
	cmake --build $(BUILD) --target vintrel_data_test
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVINTREL_BENCH=OFF \
	      -DVINTREL_SANITIZE=address,undefined -DVINTREL_DATA_TEST_BUILD=$(CURDIR)/$(BUILD)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	      ctest -j $(JOBS) --output-on-failure --timeout 600

test-tsan: build
	cmake --build $(BUILD) --target vintrel_data_test
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVINTREL_BENCH=OFF \
	      -DVINTREL_SANITIZE=thread -DVINTREL_DATA_TEST_BUILD=$(CURDIR)/$(BUILD)
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest -j $(JOBS) -L tsan --output-on-failure --timeout 600

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DVINTREL_BENCH=OFF -DVINTREL_TESTS=OFF -DVINTREL_FUZZ=ON \
	      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
	cmake --build build-fuzz -j $(JOBS)

bench: build
	$(BUILD)/bench/vintrel_bench

# The start-up, the busiest frames and the tour's peak memory, each beside its goal.
figures: build
	cmake --build $(BUILD) --target vintrel_data_test
	scripts/figures.sh $(BUILD)

format:
	find engine game platform tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 \
	      | xargs -0 -r clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz
