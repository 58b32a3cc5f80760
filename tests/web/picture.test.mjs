// The page's picture of the answer (web/picture.js) and the end in words
// (web/end_words.js) under Node.js, for a table of runs: the outcome as the
// program's host gives it (the answer's kind, the coefficients, the values
// rounded by the program, null beyond every double; the failures shown), and
// what the picture and the words must say.
import assert from 'node:assert';
import {describe, test} from 'node:test';

import {endWords} from '../../web/end_words.js';
import {HEIGHT, picture, pictureOfRun, ticksOf, WIDTH} from '../../web/picture.js';

const answer = (kind, a, b, c, values = [0, 0]) => ({kind, a, b, c, values});
const reported = (className, inOutCode = 0) => ({escaped: false, className, inOutCode});
const escaped = (className, inOutCode = 0) => ({escaped: true, className, inOutCode});

// marks: how many roots, whether a real part and a vertex are marked;
// curve: 'above' (never reaches the axis), 'axis' (is it), 'parallel', or
// 'crosses'.
const RUNS = [
  {
    name: 'two real roots',
    run: {answer: answer('twoRealRoots', 1, -3, 2, [2, 1])},
    marks: {roots: [2, 1], realPart: false, vertex: true},
    curve: 'crosses',
    description: 'Parabola y = 1·x² − 3·x + 2, otevřená nahoru, protíná osu x v bodech ' +
        'x = 2 a x = 1; vrchol má v bodě [1,5; −0,25].',
    words: 'Rovnice je vyřešena: dva reálné kořeny.',
  },
  {
    name: 'a double root, opening downwards',
    run: {answer: answer('doubleRoot', -1, 4, -4, [2, 0])},
    marks: {roots: [2], realPart: false, vertex: true},
    curve: 'below',
    description: 'Parabola y = −1·x² + 4·x − 4, otevřená dolů, se dotýká osy x v bodě x = 2, ' +
        'který je jejím vrcholem.',
    words: 'Rovnice je vyřešena: jeden dvojnásobný kořen.',
  },
  {
    name: 'complex roots',
    run: {answer: answer('complexRoots', 1, -3, 5, [1.5, 1.6583123951777])},
    marks: {roots: [], realPart: true, vertex: true},
    curve: 'above',
    description: 'Parabola y = 1·x² − 3·x + 5, otevřená nahoru, osu x neprotíná: kořeny jsou ' +
        'komplexní s reálnou částí 1,5, vyznačenou na ose x; vrchol má v bodě [1,5; 2,75].',
    words: 'Rovnice je vyřešena: dva komplexně sdružené kořeny.',
  },
  {
    name: 'linear',
    run: {answer: answer('linearRoot', 0, 2, -3, [1.5, 0])},
    marks: {roots: [1.5], realPart: false, vertex: false},
    curve: 'crosses',
    description: 'Přímka y = 2·x − 3 protíná osu x v bodě x = 1,5.',
    words: 'Rovnice je vyřešena: lineární rovnice s jedním kořenem.',
  },
  {
    name: 'kazde x',
    run: {answer: answer('everyX', 0, 0, 0)},
    marks: {roots: [], realPart: false, vertex: false},
    curve: 'axis',
    description: 'Grafem y = 0 je sama osa x: rovnici splňuje každé x.',
    words: 'Rovnice je vyřešena: rovnici splňuje každé x.',
  },
  {
    name: 'zadne x',
    run: {answer: answer('noX', 0, 0, -5)},
    marks: {roots: [], realPart: false, vertex: false},
    curve: 'parallel',
    description: 'Přímka y = −5 je rovnoběžná s osou x a neprotíná ji: rovnici nesplňuje ' +
        'žádné x.',
    words: 'Rovnice je vyřešena: rovnici nesplňuje žádné x.',
  },
  {
    name: 'roots far from zero, close together',
    run: {answer: answer('twoRealRoots', 1, -2e6, 1e12 - 1, [1000001, 999999])},
    marks: {roots: [1000001, 999999], realPart: false, vertex: true},
    curve: 'crosses',
    description: 'Parabola y = 1·x² − 2000000·x + 1e12, otevřená nahoru, protíná osu x v bodech ' +
        'x = 1000001 a x = 999999; vrchol má v bodě [1000000; −1].',
    words: 'Rovnice je vyřešena: dva reálné kořeny.',
  },
  {
    name: 'an infinite root',
    run: {answer: answer('linearRoot', 0, 1, -Infinity, [Infinity, 0])},
    reason: 'Graf není nakreslen: koeficient nebo kořen je nekonečný.',
    words: 'Rovnice je vyřešena: lineární rovnice s jedním kořenem.',
  },
  {
    name: 'a root beyond every double',
    run: {answer: answer('linearRoot', 0, 1e-300, -1e300, [null, 0])},
    reason: 'Graf není nakreslen: kořen leží za největším číslem, které obrázek zobrazí.',
    words: 'Rovnice je vyřešena: lineární rovnice s jedním kořenem.',
  },
  {
    name: 'roots 10^300 apart',
    run: {answer: answer('twoRealRoots', 1e-150, -1e150, 1e-150, [1e300, 1e-300])},
    reason: 'Graf není nakreslen: hodnoty křivky leží za tím, co obrázek zobrazí.',
    words: 'Rovnice je vyřešena: dva reálné kořeny.',
  },
  {
    name: 'a report line: a number it could not read, a decimal comma',
    run: {failures: [reported('EInOutError', 106)]},
    typed: '1,5 2 3',
    words: 'Program nepřečetl číslo. Nejspíš kvůli desetinné čárce: desetinnou část oddělte ' +
        'tečkou, 1.5, ne 1,5.',
  },
  {
    name: 'a report line: an overflow',
    run: {failures: [reported('EOverflow')]},
    typed: '1 1e200 1',
    words: 'Výpočet přetekl: číslo bylo větší, než aritmetika programu pojme.',
  },
  {
    name: 'a report line after the answer',
    run: {answer: answer('linearRoot', 0, 2, -3, [1.5, 0]), failures: [reported('EInvalidOp')]},
    words: 'Výpočet narazil na neplatnou operaci (například nekonečno minus nekonečno).',
  },
  {
    name: 'an escaped failure',
    run: {failures: [reported('EOverflow'), escaped('EInOutError', 106)]},
    typed: 'x 1e400 1',
    words: 'Výpočet přetekl: číslo bylo větší, než aritmetika programu pojme. Chybu ' +
        'EInOutError program nemohl ohlásit na standardním výstupu; ukázal ji na chybovém ' +
        'výstupu. Program nepřečetl číslo. Nejspíš kvůli znaku, který do čísla nepatří.',
  },
  {
    name: 'interrupted',
    run: {interrupted: true},
    words: 'Program byl přerušen klávesami Ctrl+C.',
  },
];

const numbers = (path) => path.match(/-?[\d.]+/g).map(Number);
const pointsOf = (path) => {
  const values = numbers(path);
  return values.flatMap((value, i) => i % 2 ? [] : [{x: value, y: values[i + 1]}]);
};
const ofClass = (elements, name) =>
  elements.filter((element) => element.attributes.class.split(' ').includes(name));

describe('the picture and the words of a run', () => {
  for (const run of RUNS) {
    test(run.name, () => {
      const shown = pictureOfRun(run.run);
      assert.strictEqual(endWords({...run.run, typed: run.typed || ''}), run.words);
      if (run.reason) {
        assert.deepStrictEqual(shown, {reason: run.reason});
        return;
      }
      if (!run.marks) {
        assert.strictEqual(shown, null);
        return;
      }
      const {elements, description} = shown;
      assert.strictEqual(description, run.description);
      const [frame] = ofClass(elements, 'frame');
      const inFrame = (x, y) => x >= frame.attributes.x &&
          x <= frame.attributes.x + frame.attributes.width && y >= frame.attributes.y &&
          y <= frame.attributes.y + frame.attributes.height;
      assert.ok(frame.attributes.x + frame.attributes.width <= WIDTH);
      assert.ok(frame.attributes.y + frame.attributes.height <= HEIGHT);
      const [axis] = ofClass(elements, 'x-axis');
      const axisY = axis.attributes.y1;
      // The roots on the x axis, in the frame, in the order written (x1 first).
      const roots = ofClass(elements, 'root');
      assert.strictEqual(roots.length, run.marks.roots.length);
      for (const root of roots) {
        assert.strictEqual(root.attributes.cy, axisY);
        assert.ok(inFrame(root.attributes.cx, root.attributes.cy));
      }
      if (roots.length === 2) {
        assert.strictEqual(roots[0].attributes.cx > roots[1].attributes.cx,
                           run.marks.roots[0] > run.marks.roots[1]);
      }
      assert.strictEqual(ofClass(elements, 'real-part').length, run.marks.realPart ? 1 : 0);
      const vertices = ofClass(elements, 'vertex');
      assert.strictEqual(vertices.length, run.marks.vertex ? 1 : 0);
      for (const vertex of vertices) {
        const {x, y, width, height} = vertex.attributes;
        assert.ok(inFrame(x + width / 2, y + height / 2));
      }
      // The curve, in the frame, against the x axis.
      const [curve] = ofClass(elements, 'curve');
      const points = pointsOf(curve.attributes.d);
      assert.ok(points.every(({x, y}) => inFrame(x, y)));
      const ys = points.map(({y}) => y);
      const expected = {
        crosses: () => Math.min(...ys) < axisY && Math.max(...ys) > axisY,
        above: () => ys.every((y) => y < axisY),
        below: () => ys.every((y) => y >= axisY),
        axis: () => ys.every((y) => y === axisY),
        parallel: () => ys.every((y) => y === ys[0] && y !== axisY),
      };
      assert.ok(expected[run.curve](), run.curve);
      // The scale: each axis has labels.
      assert.ok(ofClass(elements, 'scale').length >= 4);
    });
  }
});

test('the description and the words in English', () => {
  const {description} = picture(answer('twoRealRoots', 1, -3, 2, [2, 1]), 'en');
  assert.strictEqual(description,
                     'Parabola y = 1·x² − 3·x + 2, opening upwards, crossing the x axis at ' +
                         'x = 2 and x = 1; its vertex is at [1.5, −0.25].');
  assert.strictEqual(endWords({failures: [reported('EInOutError', 106)], typed: '1,5'}, 'en'),
                     'The program could not read a number. Likely a decimal comma: separate ' +
                         'the decimals with a point, 1.5, not 1,5.');
});

test('the scale steps by 1, 2 or 5 times a power of ten', () => {
  assert.deepStrictEqual(ticksOf(-0.3, 2.3), [0, 1, 2]);
  assert.deepStrictEqual(ticksOf(-0.06, 0.31), [0, 0.1, 0.2, 0.3]);
  assert.deepStrictEqual(ticksOf(999998.6, 1000001.4), [999999, 1000000, 1000001]);
  assert.deepStrictEqual(ticksOf(-12, 31), [-10, 0, 10, 20, 30]);
});
