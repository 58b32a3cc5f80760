# The CPU's model name, as /proc/cpuinfo gives it, for the scripts of
# `make bench`: a speed goal has to hold on each kind of CPU, so every
# measurement says which one it ran on. Sourced, not run.
cpu_name() {
  local name
  name=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)
  echo "${name:-unknown}"
}
