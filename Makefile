# The two set-up commands of the README: `make run` and `make test`.
# Both install what is missing first (scripts/dependencias.sh).
#
# `make run` and `make build` build the program and its page only; `make test` also builds the
# tests, the fuzzing targets and the benchmarks (the CMake target `testes`) and runs the tests;
# `make bench` builds the benchmarks (the CMake target `benchmarks`) and runs them. Each step is
# done only when something it reads has changed: the page is built again by npm only when its
# sources are newer than the last build, the build folder is configured only when it is not
# yet (Ninja configures it again by itself when a CMakeLists.txt changes), and the embedded
# page is compiled again only when the page's files changed in content.
BUILD ?= build
JOBS ?= $(shell nproc)

# What the page build reads: its sources, its tests (type-checked by the build), its settings
# and packages, and the Fluent resources it carries.
PAGINA := ui/dist/index.html
PAGINA_FONTES := $(shell find ui/src ui/tests locales -type f 2>/dev/null) ui/index.html ui/package.json \
  ui/package-lock.json ui/vite.config.ts ui/tsconfig.json
CONFIGURADO := $(BUILD)/build.ninja

.PHONY: all deps ui build test run bench clean

all: build

deps:
	./scripts/dependencias.sh

ui: $(PAGINA)

$(PAGINA): $(PAGINA_FONTES) | deps
	cd ui && npm run build

$(CONFIGURADO): | deps $(PAGINA)
	cmake -S . -B $(BUILD) -G Ninja

build: $(PAGINA) $(CONFIGURADO)
	cmake --build $(BUILD) -j $(JOBS)

test: $(PAGINA) $(CONFIGURADO)
	cmake --build $(BUILD) -j $(JOBS) --target all testes
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 900
	cd ui && npm test

run: $(PAGINA) $(CONFIGURADO)
	cmake --build $(BUILD) -j $(JOBS) --target pelorin
	$(BUILD)/apps/app/pelorin

bench: $(PAGINA) $(CONFIGURADO)
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	BUILD=$(BUILD) ./bench/rodar.sh

clean:
	rm -rf $(BUILD)
