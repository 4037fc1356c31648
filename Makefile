# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test deps build sanitize package package-check clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPNHOLD_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/pnhold $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DPNHOLD_SANITIZE=ON"

# The Debian package, from a Release build of the two programs: pennyhold_<version>_<arch>.deb
# in the top folder, installed with `apt-get install ./pennyhold_*.deb`.
package: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPNHOLD_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-release -j $(JOBS)
	rm -f build-release/pennyhold_*.deb
	cd build-release && cpack -G DEB
	cp build-release/pennyhold_*.deb .

package-check: package
	bash scripts/check-package.sh build-release/pennyhold_*.deb

clean:
	rm -rf build build-sanitize build-release
