# replay_set.sh -- sourced by the tests of the other builds (tests/windows/wine_test.sh,
# tests/web/web_test.sh): the replays the Linux mirrorfall-sim records, which every build must
# trace line for line as Linux does: one game of each input pattern, and a whole game that keeps
# every life through all six attacks (immortal.rpy, played with --immortal).
#
# record_replay_set SIM DIR records them into DIR; REPLAY_SET then holds the files' names in
# DIR, the immortal game's apart. Returns non-zero, saying which, when one cannot be recorded.
record_replay_set() {
    local sim=$1 dir=$2 recording name
    REPLAY_SET=()
    for recording in "idle --seed 11 --pattern idle" "walk --seed 12 --pattern walk" \
                     "bomb --seed 13 --pattern bomb" "chaos --seed 14 --pattern chaos --input-seed 99" \
                     "chaos7 --seed 7 --pattern chaos --input-seed 7"; do
        set -- $recording
        name=$1
        shift
        "$sim" record "$@" "$dir/$name.rpy" >/dev/null || { echo "the Linux sim could not record $name"; return 1; }
        REPLAY_SET+=("$name.rpy")
    done
    "$sim" record --immortal --seed 16 --pattern bomb "$dir/immortal.rpy" >/dev/null ||
        { echo "the Linux sim could not record the immortal game"; return 1; }
}
