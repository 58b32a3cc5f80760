// The picture of y = a·x² + b·x + c for the answer the program gave (its
// outcome, given by the program's host): the view, the scale, the curve and
// the marks as SVG elements, and the description a screen reader reads. The
// coefficients are the program's stored doubles and the roots its own
// values, rounded to doubles by its arithmetic (null where a value lies
// beyond every double). Only the curve between the marks and the vertex,
// which the program does not compute, is computed here, for drawing.
import {text} from './picture_texts.js';

export const WIDTH = 360;
export const HEIGHT = 240;
// Room for the scale's labels: left of the plot and under it.
const LEFT = 52;
const BOTTOM = 22;
const TOP = 10;
const RIGHT = 12;
const SAMPLES = 120;
const TICKS = 5;  // about as many on each axis
// A view narrower than this part of its distance from zero cannot be drawn
// with doubles: its points would fall together.
const NARROWEST = 1e-9;

// The answer's marks: x values on the x axis (y 0), or the vertex.
function pointsOf(answer) {
  const [first, second] = answer.values;
  switch (answer.kind) {
    case 'twoRealRoots':
      return {roots: [first, second]};
    case 'doubleRoot':
    case 'linearRoot':
      return {roots: [first]};
    case 'complexRoots':
      return {realPart: first, imaginary: second};
    default:
      return {};
  }
}

const finite = (values) => values.every((value) => Number.isFinite(value));

// How many of the answer's values its kind has.
const VALUE_COUNTS = {twoRealRoots: 2, complexRoots: 2, doubleRoot: 1, linearRoot: 1};

// Why there is no curve: a key of picture_texts.js, or null when there is one.
function obstacleOf(answer) {
  const values = answer.values.slice(0, VALUE_COUNTS[answer.kind] || 0);
  if (values.some((value) => value === null)) return 'beyondDouble';
  if (!finite([answer.a, answer.b, answer.c, ...values])) return 'infinite';
  return null;
}

// The x range [from, to] around the marks, and the function drawn.
function shapeOf(answer, points) {
  const {a, b, c} = answer;
  if (answer.kind === 'everyX' || answer.kind === 'noX') {
    return {from: -5, to: 5, y: () => c, vertex: null};
  }
  if (answer.kind === 'linearRoot') {
    const root = points.roots[0];
    const half = Math.max(1, Math.abs(root) / 2);
    return {from: root - half, to: root + half, y: (x) => b * x + c, vertex: null};
  }
  // A parabola, in its vertex form: y = a·(x − h)² + k.
  const h = -b / (2 * a);
  const k = c - (b / (2 * a)) * (b / 2);
  let center = h;
  let half;
  if (answer.kind === 'twoRealRoots') {
    const [x1, x2] = points.roots;
    center = x1 / 2 + x2 / 2;
    half = 1.4 * Math.abs(x1 / 2 - x2 / 2);
  } else if (answer.kind === 'complexRoots') {
    center = points.realPart;
    half = 2 * Math.abs(points.imaginary);
  } else {
    center = points.roots[0];
    half = Math.max(1, Math.abs(center) / 2);
  }
  return {
    from: center - half,
    to: center + half,
    y: (x) => a * (x - h) * (x - h) + k,
    vertex: {x: h, y: k},
  };
}

// Steps of 1, 2 or 5 times a power of ten, about count to the range.
export function ticksOf(from, to, count = TICKS) {
  const rough = (to - from) / count;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough);
  const ticks = [];
  for (let n = Math.ceil(from / step); n * step <= to; ++n) {
    ticks.push(Number((n * step).toPrecision(12)));
  }
  return ticks;
}

// A number as the language writes it, to the digits a reader needs.
export function formatNumber(value, language = 'cs') {
  if (Object.is(value, -0) || value === 0) return '0';
  const size = Math.abs(value);
  let digits = size >= 1e-4 && size < 1e7 ?
      String(Number(value.toPrecision(7))) :
      value.toExponential(6).replace(/\.?0+e/, 'e').replace('e+', 'e');
  digits = digits.replace('.', text('decimalSeparator', language));
  return digits.replace('-', '−');
}

// a·x² + b·x + c as the description writes it, the terms of the kind.
function equationOf(answer, language) {
  const number = (value) => formatNumber(value, language);
  const term = (value, unit, first) => {
    const sign = value < 0 || Object.is(value, -0) ? '−' : '+';
    const magnitude = number(Math.abs(value)) + unit;
    return first ? (sign === '−' ? '−' : '') + magnitude : ' ' + sign + ' ' + magnitude;
  };
  const {a, b, c} = answer;
  if (answer.kind === 'noX' || answer.kind === 'everyX') return number(c);
  if (answer.kind === 'linearRoot') return term(b, '·x', true) + term(c, '', false);
  return term(a, '·x²', true) + term(b, '·x', false) + term(c, '', false);
}

function descriptionOf(answer, points, vertex, language) {
  const number = (value) => formatNumber(value, language);
  const point = ({x, y}) =>
    '[' + number(x) + text('pointSeparator', language) + number(y) + ']';
  const values = {
    equation: equationOf(answer, language),
    opens: text(answer.a > 0 ? 'opensUp' : 'opensDown', language),
    vertex: vertex && point(vertex),
  };
  if (points.roots) {
    values.root = number(points.roots[0]);
    values.roots = points.roots.map((x) => 'x = ' + number(x)).join(text('and', language));
  }
  if (points.realPart !== undefined) values.real = number(points.realPart);
  return text(answer.kind, language, values);
}

// The picture: {elements, description}, or {reason} when there is no curve.
// An element is {name, attributes, text}.
export function picture(answer, language = 'cs') {
  const points = pointsOf(answer);
  const obstacle = obstacleOf(answer);
  if (obstacle) return {reason: text(obstacle, language)};
  const shape = shapeOf(answer, points);
  const {from, to} = shape;
  const xs = Array.from({length: SAMPLES + 1}, (_, i) => from + (to - from) * i / SAMPLES);
  const ys = xs.map(shape.y);
  const vertexY = shape.vertex ? [shape.vertex.y] : [];
  if (!finite([from, to, to - from, ...ys, ...vertexY])) {
    return {reason: text('beyondPicture', language)};
  }
  if (to - from < NARROWEST * Math.max(Math.abs(from), Math.abs(to))) {
    return {reason: text('tooClose', language)};
  }
  let low = Math.min(0, ...ys, ...vertexY);
  let high = Math.max(0, ...ys, ...vertexY);
  if (high === low) {
    low = -1;
    high = 1;
  }
  const margin = (high - low) * 0.08;
  low -= margin;
  high += margin;
  if (!finite([low, high, high - low])) return {reason: text('beyondPicture', language)};

  const right = WIDTH - RIGHT;
  const bottom = HEIGHT - BOTTOM;
  const px = (x) => round(LEFT + (x - from) / (to - from) * (right - LEFT));
  const py = (y) => round(bottom - (y - low) / (high - low) * (bottom - TOP));
  const elements = [];
  const add = (name, attributes, content) => elements.push({name, attributes, text: content});

  add('rect', {class: 'frame', x: LEFT, y: TOP, width: right - LEFT, height: bottom - TOP});
  for (const x of ticksOf(from, to)) {
    add('line', {class: 'grid', x1: px(x), y1: TOP, x2: px(x), y2: bottom});
    add('text', {class: 'scale', x: px(x), y: HEIGHT - 6, 'text-anchor': 'middle'},
        formatNumber(x, language));
  }
  for (const y of ticksOf(low, high)) {
    add('line', {class: 'grid', x1: LEFT, y1: py(y), x2: right, y2: py(y)});
    add('text', {class: 'scale', x: LEFT - 4, y: py(y) + 4, 'text-anchor': 'end'},
        formatNumber(y, language));
  }
  add('line', {class: 'axis x-axis', x1: LEFT, y1: py(0), x2: right, y2: py(0)});
  if (from <= 0 && to >= 0) {
    add('line', {class: 'axis y-axis', x1: px(0), y1: TOP, x2: px(0), y2: bottom});
  }
  const path = xs.map((x, i) => (i === 0 ? 'M' : 'L') + px(x) + ' ' + py(ys[i])).join(' ');
  add('path', {class: 'curve', d: path});
  for (const x of points.roots || []) {
    add('circle', {class: 'root', cx: px(x), cy: py(0), r: 5});
  }
  if (points.realPart !== undefined) {
    add('circle', {class: 'real-part', cx: px(points.realPart), cy: py(0), r: 5});
  }
  if (shape.vertex) {
    const {x, y} = shape.vertex;
    add('rect', {class: 'vertex', x: px(x) - 4, y: py(y) - 4, width: 8, height: 8});
  }
  return {elements, description: descriptionOf(answer, points, shape.vertex, language)};
}

const round = (value) => Math.round(value * 10) / 10;

// What the page shows of a run's outcome ({answer, failures}): null when
// there is nothing to draw (no answer, or a failure reported or escaped,
// even after an answer), else the picture or the reason there is none.
export function pictureOfRun({answer = null, failures = []}, language = 'cs') {
  if (!answer || failures.length > 0) return null;
  return picture(answer, language);
}
