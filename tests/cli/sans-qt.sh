#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# oblitrix-cli loads Qt for the update only, from its own module beside the program; without that
# module, the update says so in French and ends with status 7, while the other commands work.
# Arguments: the program, its update module, the test tariffs.
set -u
programme="$1"
module="$2"
donnees="$3"
echecs=0
echec() { echo "ÉCHEC : $*" >&2; echecs=$((echecs + 1)); }

if readelf -d "$programme" | grep NEEDED | grep -qi 'qt'; then
  echec "oblitrix-cli dépend de Qt : $(readelf -d "$programme" | grep NEEDED | grep -i qt)"
fi
if ! readelf -d "$module" | grep NEEDED | grep -q 'libQt6Network'; then
  echec "le module de mise à jour ne charge pas Qt Network"
fi

# What the dynamic loader really opens for a price.
chargees=$(LD_DEBUG=libs "$programme" --donnees "$donnees" tarif 2>&1 >/dev/null | grep 'calling init')
if grep -qi 'qt\|icu\|krb5\|gssapi' <<<"$chargees"; then
  echec "tarif charge Qt : $chargees"
fi

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
cp "$programme" "$dossier/oblitrix-cli"
cp -r "$donnees" "$dossier/donnees"
"$dossier/oblitrix-cli" --donnees "$dossier/donnees" --aujourdhui 2026-06-15 tarif >"$dossier/sortie" 2>&1
statut=$?
[ "$statut" -eq 0 ] || echec "tarif sans le module : statut $statut ($(cat "$dossier/sortie"))"

XDG_CONFIG_HOME="$dossier" "$dossier/oblitrix-cli" --donnees "$dossier/donnees" mise-a-jour \
  --adresse http://127.0.0.1:9/ </dev/null >"$dossier/sortie" 2>"$dossier/erreurs"
statut=$?
[ "$statut" -eq 7 ] || echec "mise-a-jour sans le module : statut $statut au lieu de 7"
grep -q "le module réseau d'Oblitrix (oblitrix-maj.so) est introuvable" "$dossier/erreurs" ||
  echec "mise-a-jour sans le module, message : $(cat "$dossier/erreurs")"

# A file of that name that is no module is refused the same way, with the loader's reason.
echo "pas un module" >"$dossier/oblitrix-maj.so"
"$dossier/oblitrix-cli" --donnees "$dossier/donnees" mise-a-jour --adresse http://127.0.0.1:9/ \
  </dev/null >/dev/null 2>"$dossier/erreurs"
statut=$?
[ "$statut" -eq 7 ] || echec "module illisible : statut $statut au lieu de 7"
exit $((echecs > 0))
