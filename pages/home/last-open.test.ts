import { describe, expect, it } from 'vitest';
import { formatLastOpen } from './last-open';

// Local time throughout: the stored text and "now" are both read in the machine's time zone.
const now = new Date(2023, 4, 18, 21, 30, 0);

describe('formatLastOpen', () => {
  it.each([
    ['never opened', null, /^-$/],
    ['11 hours ago', '2023-05-18 10:30:00', /^10:30\sAM$/],
    ['exactly 12 hours ago', '2023-05-18 09:30:00', /^9:30\sAM$/],
    ['12 hours and a second ago', '2023-05-18 09:29:59', /^May 18, 2023$/],
    ['13 hours ago, on the day before', '2023-05-18 08:30:00', /^May 18, 2023$/],
    ['yesterday afternoon, within 12 hours', '2023-05-18 14:05:00', /^2:05\sPM$/],
    ['months ago', '2022-12-01 08:00:00', /^Dec 1, 2022$/],
    ['a moment in the future', '2023-05-19 08:00:00', /^8:00\sAM$/],
  ])('%s shows the right cell', (_case, lastOpen, expected) => {
    expect(formatLastOpen(lastOpen, now, 'en-US')).toMatch(expected);
  });

  it('shows a time on the previous day when it is less than 12 hours back', () => {
    const justAfterMidnight = new Date(2023, 4, 19, 0, 30, 0);
    expect(formatLastOpen('2023-05-18 23:45:00', justAfterMidnight, 'en-US')).toMatch(
      /^11:45\sPM$/,
    );
  });
});
