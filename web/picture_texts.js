// The texts of the picture and of the end in words, in Czech and in English.
// A text is a string, or a function of the values it names. Numbers come
// formatted for the language (picture.js).
export const TEXTS = {
  cs: {
    figureLabel: 'Graf rovnice',
    decimalSeparator: ',',
    pointSeparator: '; ',
    and: ' a ',
    opensUp: 'otevřená nahoru',
    opensDown: 'otevřená dolů',
    twoRealRoots: ({equation, opens, roots, vertex}) =>
      `Parabola y = ${equation}, ${opens}, protíná osu x v bodech ${roots}; ` +
      `vrchol má v bodě ${vertex}.`,
    doubleRoot: ({equation, opens, root}) =>
      `Parabola y = ${equation}, ${opens}, se dotýká osy x v bodě x = ${root}, ` +
      'který je jejím vrcholem.',
    complexRoots: ({equation, opens, vertex, real}) =>
      `Parabola y = ${equation}, ${opens}, osu x neprotíná: kořeny jsou komplexní ` +
      `s reálnou částí ${real}, vyznačenou na ose x; vrchol má v bodě ${vertex}.`,
    linearRoot: ({equation, root}) => `Přímka y = ${equation} protíná osu x v bodě x = ${root}.`,
    everyX: 'Grafem y = 0 je sama osa x: rovnici splňuje každé x.',
    noX: ({equation}) =>
      `Přímka y = ${equation} je rovnoběžná s osou x a neprotíná ji: ` +
      'rovnici nesplňuje žádné x.',
    // No curve, and why.
    infinite: 'Graf není nakreslen: koeficient nebo kořen je nekonečný.',
    beyondDouble: 'Graf není nakreslen: kořen leží za největším číslem, které obrázek zobrazí.',
    beyondPicture: 'Graf není nakreslen: hodnoty křivky leží za tím, co obrázek zobrazí.',
    tooClose: 'Graf není nakreslen: kořeny leží vůči své vzdálenosti od nuly příliš blízko ' +
        'u sebe, než aby je obrázek rozlišil.',
    // The end in words, beside the exit status.
    solved: ({kind}) => 'Rovnice je vyřešena: ' + TEXTS.cs.answerKinds[kind] + '.',
    answerKinds: {
      twoRealRoots: 'dva reálné kořeny',
      doubleRoot: 'jeden dvojnásobný kořen',
      complexRoots: 'dva komplexně sdružené kořeny',
      linearRoot: 'lineární rovnice s jedním kořenem',
      everyX: 'rovnici splňuje každé x',
      noX: 'rovnici nesplňuje žádné x',
    },
    unreadableNumber: 'Program nepřečetl číslo.',
    decimalComma: 'Nejspíš kvůli desetinné čárce: desetinnou část oddělte tečkou, 1.5, ne 1,5.',
    notANumber: 'Nejspíš kvůli znaku, který do čísla nepatří.',
    overflow: 'Výpočet přetekl: číslo bylo větší, než aritmetika programu pojme.',
    invalidOperation: 'Výpočet narazil na neplatnou operaci (například nekonečno minus nekonečno).',
    zeroDivide: 'Výpočet dělil nulou.',
    otherFailure: ({className}) => `Program ohlásil chybu ${className}.`,
    escaped: ({className}) =>
      `Chybu ${className} program nemohl ohlásit na standardním výstupu; ` +
      'ukázal ji na chybovém výstupu.',
    interrupted: 'Program byl přerušen klávesami Ctrl+C.',
  },
  en: {
    figureLabel: 'Graph of the equation',
    decimalSeparator: '.',
    pointSeparator: ', ',
    and: ' and ',
    opensUp: 'opening upwards',
    opensDown: 'opening downwards',
    twoRealRoots: ({equation, opens, roots, vertex}) =>
      `Parabola y = ${equation}, ${opens}, crossing the x axis at ${roots}; ` +
      `its vertex is at ${vertex}.`,
    doubleRoot: ({equation, opens, root}) =>
      `Parabola y = ${equation}, ${opens}, touching the x axis at x = ${root}, ` +
      'which is its vertex.',
    complexRoots: ({equation, opens, vertex, real}) =>
      `Parabola y = ${equation}, ${opens}, not reaching the x axis: the roots are complex ` +
      `with the real part ${real}, marked on the x axis; its vertex is at ${vertex}.`,
    linearRoot: ({equation, root}) => `Line y = ${equation}, crossing the x axis at x = ${root}.`,
    everyX: 'The graph of y = 0 is the x axis itself: every x solves the equation.',
    noX: ({equation}) =>
      `Line y = ${equation}, parallel to the x axis and never crossing it: ` +
      'no x solves the equation.',
    infinite: 'No graph: a coefficient or a root is infinite.',
    beyondDouble: 'No graph: a root lies beyond the largest number a picture can show.',
    beyondPicture: 'No graph: the curve\'s values lie beyond what a picture can show.',
    tooClose: 'No graph: the roots lie too close together for their distance from zero ' +
        'for a picture to tell them apart.',
    solved: ({kind}) => 'The equation is solved: ' + TEXTS.en.answerKinds[kind] + '.',
    answerKinds: {
      twoRealRoots: 'two real roots',
      doubleRoot: 'one double root',
      complexRoots: 'two complex conjugate roots',
      linearRoot: 'a linear equation with one root',
      everyX: 'every x solves it',
      noX: 'no x solves it',
    },
    unreadableNumber: 'The program could not read a number.',
    decimalComma: 'Likely a decimal comma: separate the decimals with a point, 1.5, not 1,5.',
    notANumber: 'Likely a character that is no part of a number.',
    overflow: 'The arithmetic overflowed: a number grew beyond what the program can hold.',
    invalidOperation:
        'The arithmetic met an invalid operation (such as infinity minus infinity).',
    zeroDivide: 'The arithmetic divided by zero.',
    otherFailure: ({className}) => `The program reported the failure ${className}.`,
    escaped: ({className}) =>
      `The program could not report the failure ${className} on its standard output; ` +
      'it showed it on standard error.',
    interrupted: 'The program was interrupted by Ctrl+C.',
  },
};

// The text of key in language, with values for a text that names them.
export function text(key, language = 'cs', values = {}) {
  const entry = TEXTS[language][key];
  return typeof entry === 'function' ? entry(values) : entry;
}
