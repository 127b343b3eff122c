# Shared by scripts/run and scripts/test: configure and build into build/ (sourced, not run).
morva_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
morva_build="$morva_root/build"

morva_build() {
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S "$morva_root" -B "$morva_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$morva_build" --parallel "$jobs"
}

morva_bundle() {
    echo "$morva_build/MORVAEncore_artefacts/Release/VST3/MORVA ENCORE.vst3"
}
