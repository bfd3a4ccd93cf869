#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of oblitrix-cli, called as bash calls it.
# Usage: completion.sh COMPLETION OBLITRIX_CLI DONNEES
set -uo pipefail
completion=$1
programme=$2
donnees=$3

source "$completion"
echecs=0

echec() {
  echo "ÉCHEC : $*" >&2
  echecs=$((echecs + 1))
}

# The completions of a command line whose last word is being typed.
completer() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _oblitrix_cli oblitrix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

attendre() {
  local attendu=$1
  shift
  local obtenu
  obtenu=$(completer "$@")
  [[ $obtenu == "$attendu" ]] || echec "« $* » : attendu « ${attendu//$'\n'/|} », obtenu « ${obtenu//$'\n'/|} »"
}

[[ $(complete -p oblitrix-cli) == "complete -F _oblitrix_cli oblitrix-cli" ]] ||
  echec "complétion non déclarée : $(complete -p oblitrix-cli 2>&1)"

export LC_ALL=C.UTF-8
attendre $'annuler\nimporter\njournal\nlot\nmise-a-jour\nsolutions\nstock\ntarif' oblitrix-cli ""
attendre $'solutions\nstock' oblitrix-cli --donnees "$donnees" s
attendre $'--donnees\n--help\n--version' oblitrix-cli --
attendre $'Albanie\nAlgérie\nAllemagne' oblitrix-cli --donnees "$donnees" tarif --pays Al
attendre $'Albanie\nAlgérie\nAllemagne' oblitrix-cli --donnees = "$donnees" tarif --pays = Al
attendre "Arabie saoudite" oblitrix-cli --donnees "$donnees" solutions --pays '"Arabie s'
attendre "Côte d'Ivoire" oblitrix-cli --donnees "$donnees" tarif --pays "Côte\\ d"
attendre "Terres australes et antarctiques françaises" oblitrix-cli --donnees "$donnees" tarif --pays "'Terres"
attendre "" oblitrix-cli --donnees "$donnees" tarif --pays Zz
attendre $'colis\nlettre' oblitrix-cli tarif --format ""
attendre "colis" oblitrix-cli tarif --format = c
attendre $'france\ninternational\noutre-mer' oblitrix-cli tarif --destination ""
attendre $'economique\nlivre\nrapide\nsuivie\nverte' oblitrix-cli solutions --envoi ""
attendre $'1\n2\n3\n4\n5' oblitrix-cli tarif --format colis --recommande ""
attendre "" oblitrix-cli tarif --poids ""
attendre "$donnees/Destinations.txt" oblitrix-cli importer "$donnees/Dest"
attendre "$donnees/Destinations.txt" oblitrix-cli lot "$donnees/Dest"
[[ $(completer oblitrix-cli solutions --max-timbres "" | wc -l) == 20 ]] || echec "--max-timbres : 1 à 20 attendus"

# Every option that a command's help lists is offered, and nothing else.
for commande in tarif solutions lot stock mise-a-jour annuler journal importer; do
  aide=$("$programme" "$commande" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
  offertes=$(completer oblitrix-cli "$commande" -- | grep -v -- '^--donnees$')
  [[ $aide == "$offertes" ]] || echec "options de $commande : l'aide dit « ${aide//$'\n'/ } », la complétion « ${offertes//$'\n'/ } »"
done

# Without --donnees: the user's data folder, a Windows-1252 file with CR LF line ends.
maison=$(mktemp -d)
trap 'rm -rf "$maison"' EXIT
mkdir -p "$maison/donnees/oblitrix" "$maison/home/.local/share/oblitrix"
printf 'Z\xe9landia\tA\tA\t\tLSA\r\nZanzibar\tB\tA\t\tLSB\r\n' >"$maison/donnees/oblitrix/Destinations.txt"
printf 'Zoulouland\tB\tA\t\tLSB\r\n' >"$maison/home/.local/share/oblitrix/Destinations.txt"
(
  export HOME=$maison/home PATH=/usr/bin:/bin
  unset XDG_DATA_HOME
  attendre "Zoulouland" oblitrix-cli tarif --pays Z
  export XDG_DATA_HOME=$maison/donnees
  attendre $'Zanzibar\nZélandia' oblitrix-cli tarif --pays Z
  # A relative XDG_DATA_HOME is ignored, as the program ignores it.
  export XDG_DATA_HOME=donnees
  attendre "Zoulouland" oblitrix-cli tarif --pays Z
  exit "$echecs"
) || echecs=$((echecs + $?))

# A program folder holding the six data files is a portable install: its own files count.
mkdir -p "$maison/portable"
cp "$programme" "$maison/portable/oblitrix-cli"
for fichier in lrapide.txt leco.txt lverte.txt crapide.txt ceco.txt; do
  : >"$maison/portable/$fichier"
done
printf 'Portabilia\tB\tA\t\tLSB\r\n' >"$maison/portable/Destinations.txt"
(
  export HOME=$maison/home PATH=$maison/portable:/usr/bin:/bin
  attendre "Portabilia" oblitrix-cli tarif --pays P
  exit "$echecs"
) || echecs=$((echecs + $?))

((echecs == 0)) && echo "Complétion vérifiée."
exit $((echecs > 0))
