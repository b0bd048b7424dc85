#!/bin/bash
# The folders of src/ form layers: a folder includes only folders below it,
# so that the include graph between folders has no cycle and nothing
# includes the programs' tops (driver/ for KeloSetup.exe, uninstaller/ for
# uninstall.exe).  Prints every include that points sideways or upward.
#   check_layers.sh SRC_DIR
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}

# Each folder with the folders it may include; a folder not named here is
# an error, so that a new folder is placed in the order on purpose.
declare -A allowed=(
  [product]=""
  [platform]=""
  [probes]="platform product"
  [lang]="platform product"
  [install]="lang platform product"
  [system]="install lang platform product"
  [ui]="install lang platform product"
  [driver]="install lang platform probes product system ui"
  [uninstaller]="install lang platform probes product system"
)

status=0
found=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "src/$folder: a folder with no place in the layers"
    status=1
    continue
  fi
  # grep exits 1 when a folder includes nothing from another folder, and 2
  # when it fails: only the second is an error.
  includes=$(grep -rHo --include='*.h' --include='*.cpp' '^#include "[a-z_]*/' "$dir") || [[ $? == 1 ]]
  while IFS= read -r line; do
    [[ -z $line ]] && continue
    found=$((found + 1))
    target=${line##*#include \"}
    target=${target%/}
    [[ $target == "$folder" ]] && continue
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "${line%%:*}: $folder/ includes $target/"
      status=1
    fi
  done <<<"$includes"
done
# The walk must have seen the includes, or it proved nothing.
if ((found == 0)); then
  echo "no includes found under $src"
  exit 1
fi
exit $status
