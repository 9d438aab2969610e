# Sourced by the scripts that run Windows programs under Wine, which passes wide command lines,
# file names and code pages through a UTF-8 Unix locale only. The system need not have the
# locales installed, so they are made once, in a folder of the build's own.
# usage: make_unix_locales FOLDER LOCALE... (e.g. zh_CN); then LOCPATH=FOLDER.
make_unix_locales() {
    local folder=$1 locale
    shift
    for locale in "$@"; do
        if [[ ! -d $folder/$locale.UTF-8 ]]; then
            mkdir -p "$folder"
            localedef -i "$locale" -f UTF-8 "$folder/$locale.UTF-8" ||
                [[ -d $folder/$locale.UTF-8 ]]
        fi
    done
}
