#!/usr/bin/env bash
# Redraws docs/module-graph.png, the modules and what each declares it uses, from CMake's own graph
# (cmake --graphviz) drawn by graphviz's dot. Not part of the test suite; run it after changing a
# module's DEPS and commit the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v dot >/dev/null || { echo "module-graph: needs graphviz (apt-get install graphviz)"; exit 1; }
out=build/module-graph
mkdir -p "$out"
cat >"$out/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "brindle modules")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_EXECUTABLES FALSE)
set(GRAPHVIZ_INTERFACE_LIBS FALSE)
set(GRAPHVIZ_OBJECT_LIBS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^test-" "^bench-" "^brindle_test" "^brindle_harness$" "^fuzz")
OPTIONS
cp "$out/CMakeGraphVizOptions.cmake" build/CMakeGraphVizOptions.cmake
(cd build && cmake --graphviz=module-graph/modules.dot . >/dev/null)
rm -f build/CMakeGraphVizOptions.cmake
# Shorter names, no legend, engine modules in grey; edges that others imply are left out (tred), so
# the picture shows the layers rather than every declaration.
python3 - "$out/modules.dot" "$out/modules-short.dot" <<'SHORTEN'
import re, sys
text = open(sys.argv[1]).read()
text = re.sub(r"subgraph clusterLegend \{.*?\n\}\n", "", text, flags=re.S)
engine = {"rx", "core", "scene", "tween", "physics", "physics_scene", "render", "render_ttf", "render_gl",
          "render_scene", "canvas", "vcam", "entities", "prefs", "nrbf", "random", "platform", "platform_sdl",
          "audio", "context", "cli", "version"}
def label(m):
    name = m.group(1)
    colour = ', style = filled, fillcolor = "#dddddd"' if name in engine else ""
    return f'[ label = "{name}", shape = box{colour} ]'
text = re.sub(r'\[ label = "brindle_([a-z_]+)", shape = [a-z]+ \]', label, text)
text = text.replace("{", "{\n  rankdir = BT; node [ fontname = \"DejaVu Sans\" ];", 1)
open(sys.argv[2], "w").write(text)
SHORTEN
tred "$out/modules-short.dot" | dot -Tpng -Gdpi=72 -o docs/module-graph.png
echo "module-graph: docs/module-graph.png"
