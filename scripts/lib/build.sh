# Shared by scripts/run and scripts/test: configure and build into build/ (sourced, not run).
morva_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
morva_build="$morva_root/build"
morva_sanitized_build="$morva_root/build-sanitize"

# Paths inside the checkout reach the compiler cache relative to it, so that the sanitizer build
# (for JUCE's objects) and a later clone in another folder find what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$morva_root}"

morva_jobs() {
    nproc 2>/dev/null || echo 2
}

morva_build() {
    cmake -S "$morva_root" -B "$morva_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$morva_build" --parallel "$(morva_jobs)"
}

# All our own code configured with AddressSanitizer and UndefinedBehaviorSanitizer; built are the
# test programs run under them (the target morva_sanitized_programs, tests/CMakeLists.txt).
# Run after morva_build, whose compiler cache it reuses for JUCE's objects (left uninstrumented).
morva_build_sanitized() {
    cmake -S "$morva_root" -B "$morva_sanitized_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVA_SANITIZE=ON "$@" >/dev/null
    cmake --build "$morva_sanitized_build" --parallel "$(morva_jobs)" --target morva_sanitized_programs
}

morva_bundle() {
    echo "$morva_build/MORVAEncore_artefacts/Release/VST3/MORVA ENCORE.vst3"
}
