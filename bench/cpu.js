// The CPU's model name, as /proc/cpuinfo gives it, for the web build's
// benchmarks (bench/cpu.sh is the shell scripts' twin): a figure says which
// CPU it was measured on.
'use strict';

const fs = require('node:fs');

function cpuName() {
  try {
    const match = /^model name\s*:\s*(.*)$/m.exec(fs.readFileSync('/proc/cpuinfo', 'utf8'));
    return match ? match[1] : 'unknown';
  } catch {
    return 'unknown';
  }
}

module.exports = {cpuName};
