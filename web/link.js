// A link that types an equation: the page's address with a line in its
// fragment (…/#1%20-3%202, or as typed, …/#1 -3 2). The fragment never
// reaches the server, so the link works offline too. The line is the
// fragment percent-decoded to bytes and read as UTF-8, a byte sequence that
// is not UTF-8 read as U+FFFD, a % without two hexadecimal digits after it
// as itself: any fragment is a line.
const encoder = new TextEncoder();
const decoder = new TextDecoder();  // U+FFFD for what is not UTF-8
const HEX_PAIR = /^[0-9A-Fa-f]{2}$/;

// hash: location.hash, with its #, or ''. Null for no line.
export function lineOfFragment(hash) {
  const text = hash.replace(/^#/, '');
  if (text === '') return null;
  const bytes = [];
  for (let index = 0; index < text.length;) {
    const pair = text.slice(index + 1, index + 3);
    if (text[index] === '%' && HEX_PAIR.test(pair)) {
      bytes.push(parseInt(pair, 16));
      index += 3;
    } else {
      const character = String.fromCodePoint(text.codePointAt(index));
      bytes.push(...encoder.encode(character));
      index += character.length;
    }
  }
  return decoder.decode(new Uint8Array(bytes));
}

// What stays as it is in the fragment: letters, digits and the signs a
// number is written with; every other byte of the line's UTF-8 is %XX, so
// that the link survives being pasted into a message.
const PLAIN = /^[A-Za-z0-9.,+\-_~]$/;

// The fragment, with its #, of a link that types line.
export function fragmentOfLine(line) {
  let fragment = '#';
  for (const byte of encoder.encode(line)) {
    const character = String.fromCharCode(byte);
    fragment +=
        PLAIN.test(character) ? character : '%' + byte.toString(16).toUpperCase().padStart(2, '0');
  }
  return fragment;
}
