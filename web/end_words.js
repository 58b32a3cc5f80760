// The end of a run in plain words, beside its exit status: what the program
// told the page of its outcome (its answer, the failures it showed), or the
// interrupt. The line typed gives the likely cause of a number it could not
// read.
import {text} from './picture_texts.js';

const INVALID_NUMERIC_INPUT = 106;  // the program's I/O code for it
const FAILURE_WORDS = {EOverflow: 'overflow', EInvalidOp: 'invalidOperation',
                       EZeroDivide: 'zeroDivide'};

function unreadableNumber(typed, language) {
  const cause = /,/.test(typed) ? 'decimalComma' : 'notANumber';
  return text('unreadableNumber', language) + ' ' + text(cause, language);
}

function wordsOf(failure, typed, language) {
  const unreadable = failure.className === 'EInOutError' &&
      failure.inOutCode === INVALID_NUMERIC_INPUT;
  if (failure.escaped) {
    const escaped = text('escaped', language, failure);
    return unreadable ? escaped + ' ' + unreadableNumber(typed, language) : escaped;
  }
  if (unreadable) return unreadableNumber(typed, language);
  const key = FAILURE_WORDS[failure.className];
  return key ? text(key, language) : text('otherFailure', language, failure);
}

// {answer, failures, interrupted, typed}: the words, '' when there are none.
export function endWords({answer = null, failures = [], interrupted = false, typed = ''},
                         language = 'cs') {
  if (interrupted) return text('interrupted', language);
  if (failures.length > 0) {
    return failures.map((failure) => wordsOf(failure, typed, language)).join(' ');
  }
  if (answer) return text('solved', language, answer);
  return '';
}
