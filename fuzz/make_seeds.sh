#!/usr/bin/env bash
# Writes the seed corpora fuzz/corpus/<target>/ from cases of the tests' tables.
# Seeds have names of their own; the entries a fuzz run adds are named by
# their SHA-1 and stay out of git (fuzz/.gitignore).
set -euo pipefail
cd "$(dirname "$0")"

seed() {  # seed TARGET NAME BYTES (printf format)
  mkdir -p "corpus/$1"
  printf "$3" >"corpus/$1/$2"
}

# parse_number_fuzz: one token's text.
for token in 0 -7 . -. e5 5. .5 1.e1 1e+2 1E-2 -2.5e+0 12.34E+56 0.1 123.456 1e-27 1e27 \
  9999999999999999999 18446744073709551617 1e600 1e-4950 0e5120 -1e9999 1e4294967296 \
  1e5000 99e5117 0.1e4933 + 1e 1e+ ++1 1.2.3 0x10 '$10' Inf NaN 1d3 1,5; do
  seed parse_number_fuzz "token_${token//[^A-Za-z0-9.+-]/_}" "%s" "$token"
done
seed parse_number_fuzz token_64_digits '%s' "$(printf '1%.0s' {1..64})"

# render_fixed_fuzz: significand, sign and exponent, width, decimals; little-endian.
pattern() {  # pattern NAME SIGN_EXPONENT SIGNIFICAND WIDTH DECIMALS (hexadecimal)
  local bytes="" hex
  hex=$(printf '%016X%04X%08X%08X' "0x$3" "0x$2" "0x$4" "0x$5")
  for field in 0:16 16:4 20:8 28:8; do
    local part=${hex:${field%:*}:${field#*:}}
    for ((i = ${#part} - 2; i >= 0; i -= 2)); do bytes+="\\x${part:i:2}"; done
  done
  seed render_fixed_fuzz "$1" "$bytes"
}
pattern two 4000 8000000000000000 8 3
pattern minus_half BFFE 8000000000000000 8 3
pattern exactly_the_width 4009 9A522B6AE7D56800 8 3
pattern above_the_tie 3FF4 83126E978D4FE000 8 3
pattern negative_to_zero BFF3 D1B71758E2196800 8 3
pattern minus_zero 8000 0 8 3
pattern exact_tie 3FFB 8000000000000000 8 3
pattern carry_to_units 3FFE FFDF3B645A1CB000 8 3
pattern carry_to_tens 4002 9FFE5C91D14E3800 8 3
pattern below_the_tie 4005 C7FFBE76C8B43800 8 3
pattern ten_to_14 402D B5E620F480000000 8 3
pattern two_to_70 4045 8000000000000000 8 3
pattern carry_digit 4076 E71C916157A21800 8 3
pattern two_to_120 4077 8000000000000000 8 3
pattern ten_to_40_wide 4083 EB194F8E1AE52800 26 3
pattern carry_raises_exponent 4087 92595B1F801A2800 8 3
pattern shown_digits_rounded 4087 AA7259AD6D195800 12 3
pattern negative_exponent_form C3E5 B0CC2654D0331800 8 3
pattern third_17_decimals 3FFD AAAAAAAAAAAAA800 0 11
pattern tiny_exponent_form 3C1A AB70FE17C79AC800 12 FFFFFFFB
pattern capped_width_and_decimals 4000 8000000000000000 3E8 12C
pattern smallest_denormal 0000 1 1A FFFFFFFF
pattern pseudo_denormal 0000 8000000000000000 1A FFFFFFFF
pattern largest_finite 7FFE FFFFFFFFFFFFFFFF 8 3
pattern infinity FFFF 8000000000000000 8 3
pattern quiet_nan 7FFF C000000000000000 A 3
pattern pseudo_infinity 7FFF 0 8 3
pattern unnormal 3FFF 4000000000000000 8 3

# dialogue_fuzz: a device byte (bit 0: console; bits 1-7: bytes per read),
# then standard input.
dialogue() {  # dialogue NAME INPUT (printf format)
  seed dialogue_fuzz "file_$1" "\\000$2"
  seed dialogue_fuzz "console_$1" "\\003$2"
}
dialogue two_real_roots '1 -3 2\r\n\r\n'
dialogue linear '0 2 -4\r\n'
dialogue separate_lines '1\r\n-3\r\n2\r\n'
dialogue control_bytes '\t1\000-3 2\r4\n'
dialogue empty ''
dialogue byte_26 '1 2\0323\r\n'
dialogue decimal_comma '1,5 2 3\r\n'
dialogue invalid_then_overflow 'x 1e400 1\r\n'
dialogue point_forms '5. .5 1.e1\r\n'
dialogue seventy_digits "$(printf '1%.0s' {1..70}) 0\r\n"
dialogue overflow_inside_read '1e5000 1 1\r\n'
dialogue infinite_a '0e5120 1 1\r\n'
dialogue complex '1 2 5\r\n'
dialogue double_root '1 2 1\r\n'
dialogue exponent_form '0 1e-30 -1e10\r\n'
dialogue square_of_b_within '1 1e154 0\r\n'
dialogue second_root_faults '1 -1e9999 1\r\n'
dialogue infinite_c_complex '1 1 1e9999\r\n'
dialogue widest_root '1 -2e36 1\r\n'
