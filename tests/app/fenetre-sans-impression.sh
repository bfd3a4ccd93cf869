#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window starts without Qt's print support: it is neither among the program's needed
# libraries nor loaded before the first print; the printing module carries it.
# Arguments: the window program, its printing module, the shipped tariffs.
set -u
programme="$1"
module="$2"
donnees="$3"
echecs=0
echec() { echo "ÉCHEC : $*" >&2; echecs=$((echecs + 1)); }

liees=$(readelf -d "$programme" | grep NEEDED)
# Print support and the print system's client, the network and the sound: each comes with its
# module, at its first use.
for bibliotheque in libQt6PrintSupport libcups libQt6Network libQt6Multimedia; do
  if grep -q "$bibliotheque" <<<"$liees"; then
    echec "oblitrix est lié à $bibliotheque"
  fi
done
if ! readelf -d "$module" | grep NEEDED | grep -q 'libQt6PrintSupport'; then
  echec "le module d'impression n'est pas lié à Qt PrintSupport"
fi

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
mkdir -p "$dossier/donnees" "$dossier/maison" "$dossier/execution"
chmod 700 "$dossier/execution"
cp "$donnees"/*.txt "$dossier/donnees/"

# What the dynamic loader really opens while the window starts, shows itself and quits.
env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 HOME="$dossier/maison" \
  XDG_CONFIG_HOME="$dossier/maison/.config" XDG_RUNTIME_DIR="$dossier/execution" \
  QT_QPA_PLATFORM=offscreen LD_DEBUG=libs LD_DEBUG_OUTPUT="$dossier/chargement" \
  "$programme" --donnees "$dossier/donnees" --quitter-apres-affichage >/dev/null 2>"$dossier/erreurs"
statut=$?
[ "$statut" -eq 0 ] || echec "la fenêtre ne démarre pas : statut $statut ($(cat "$dossier/erreurs"))"
chargees=$(cat "$dossier"/chargement.* 2>/dev/null | grep 'calling init')
[ -n "$chargees" ] || echec "aucune bibliothèque chargée relevée"
if grep -q 'libQt6PrintSupport\|libcups' <<<"$chargees"; then
  echec "le démarrage charge l'impression : $(grep 'libQt6PrintSupport\|libcups' <<<"$chargees")"
fi
exit $((echecs > 0))
