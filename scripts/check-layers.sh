#!/usr/bin/env bash
# check-layers.sh: the arrows between layers point downwards only. The build already compiles
# each layer against its own include root; this also catches a relative include that reaches
# around it, and widget code in the layers that must stay without widgets.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
refuse() {
  local pattern=$1 why=$2
  shift 2
  local found
  found=$(grep -rsnE "$pattern" "$@" --include='*.cpp' --include='*.h' || true)
  if [ -n "$found" ]; then
    echo "$why:" >&2
    echo "$found" >&2
    status=1
  fi
}
refuse '#include[[:space:]]+"(\.\./)*app/' "only the program block includes app/" \
  src/platform src/model src/records src/find src/reports src/exchange src/ui src/tools
refuse '#include[[:space:]]+"(\.\./)*(model|records|find|reports|exchange|ui)/' \
  "the platform knows no program unit" src/platform src/tools
refuse '#include[[:space:]]+"(\.\./)*(records|find|reports|exchange|ui)/' \
  "the program model knows no window" src/model
refuse '#include[[:space:]]+<Q' "the engine, the profile routines and the file helpers use no Qt" \
  src/platform/dbase src/platform/profile src/platform/fileio src/platform/text src/tools
refuse '#include[[:space:]]+<(QWidget|QDialog|QMainWindow|QMessageBox|QApplication|QtWidgets)' \
  "the program model holds no widget" src/model
exit $status
