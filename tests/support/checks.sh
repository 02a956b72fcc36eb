# Sourced by the shell tests: fail records a failed check and goes on, so one
# run names every failure; finish ends the test with its outcome.
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# finish <what passed>: prints it when nothing failed; the exit status is 1
# after any failure.
finish() {
  [ "$failures" -eq 0 ] && echo "$*"
  exit $((failures > 0))
}
