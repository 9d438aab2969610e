#!/usr/bin/env bash
# scripts/check-windows-zip, shown to pass a sound release and to fail on each fault it exists
# for: a DLL a program imports that is not in the zip, one that a DLL in a plugin folder
# imports, and the build machine's paths inside a program or a text file.
# usage: check_windows_zip_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "${1:?usage: check_windows_zip_test.sh SOURCE_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=x86_64-w64-mingw32-gcc-posix

# A DLL of the release's own, a program that imports it and user32.dll (part of Windows), and a
# plugin that imports the DLL from a folder below.
cd "$work"
printf 'int helper(void) { return 1; }\n' >helper.c
$cc -shared -o helper.dll helper.c
printf '#include <windows.h>\nint helper(void);\nint main(void) {\n    return helper() + (MessageBoxW(0, L"", L"", 0) ? 0 : 1);\n}\n' >main.c
$cc -o program.exe main.c helper.dll -luser32
printf 'int helper(void);\nint plugin(void) { return helper(); }\n' >plugin.c
$cc -shared -o plugin.dll plugin.c helper.dll
# The same program, with the build folder's path inside as a string would carry it.
printf '#include <windows.h>\nint helper(void);\nint main(void) {\n    return helper() + (MessageBoxA(0, "", "%s", 0) ? 0 : 1);\n}\n' \
    "$source_dir/build/x" >main_with_path.c
$cc -o program_with_path.exe main_with_path.c helper.dll -luser32
# Stripped as the release's are: symbols name the compiler's own folders.
x86_64-w64-mingw32-strip --strip-unneeded ./*.exe ./*.dll

# Each case: the files of the release (name=source), whether the check passes, and the words
# its complaint must hold.
cases=(
    "sound|program.exe=program.exe helper.dll=helper.dll plugins/plugin.dll=plugin.dll|pass|"
    "missing DLL|program.exe=program.exe|fail|program.exe needs helper.dll"
    "plugin alone|plugins/plugin.dll=plugin.dll|fail|plugins/plugin.dll needs helper.dll"
    "path in a program|program.exe=program_with_path.exe helper.dll=helper.dll|fail|program.exe contains the build machine's path $source_dir"
    "path in a text|program.exe=program.exe helper.dll=helper.dll note.txt=@path|fail|note.txt contains the build machine's path /usr/"
    "nothing to run|note.txt=@text|fail|no program or DLL"
)

failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name files expected words <<<"$entry"
    rm -rf release release.zip
    mkdir -p release/vorn
    for file in $files; do
        target=release/vorn/${file%%=*}
        source=${file#*=}
        mkdir -p "$(dirname "$target")"
        case $source in
            @path) printf 'Qt lives in /usr/lib here\r\n' >"$target" ;;
            @text) printf 'a note\r\n' >"$target" ;;
            *) cp "$source" "$target" ;;
        esac
    done
    (cd release && zip -q -r ../release.zip vorn)
    status=0
    "$source_dir/scripts/check-windows-zip" release.zip >output.txt 2>&1 || status=$?
    if [[ $expected == pass && $status -ne 0 ]]; then
        echo "FAIL: $name: the check refused a sound release:" >&2
        cat output.txt >&2
        failures=$((failures + 1))
    elif [[ $expected == fail && $status -eq 0 ]]; then
        echo "FAIL: $name: the check passed a faulty release" >&2
        failures=$((failures + 1))
    elif [[ -n $words ]] && ! grep -q -F -- "$words" output.txt; then
        echo "FAIL: $name: the complaint does not say '$words':" >&2
        cat output.txt >&2
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
done
exit $((failures > 0))
