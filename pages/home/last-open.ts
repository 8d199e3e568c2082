import { localMoment } from './collection-sort';

const TWELVE_HOURS = 12 * 60 * 60 * 1000;

/**
 * The last-open cell: "-" for a collection never opened; the date when the moment lies more than
 * twelve hours before `now`; otherwise the time on the 12-hour clock. `locale` undefined is the
 * user's locale.
 */
export function formatLastOpen(lastOpen: string | null, now: Date, locale?: string): string {
  if (lastOpen === null) return '-';
  const moment = new Date(localMoment(lastOpen));
  if (now.getTime() - moment.getTime() > TWELVE_HOURS) {
    return moment.toLocaleDateString(locale, { year: 'numeric', month: 'short', day: 'numeric' });
  }
  return moment.toLocaleTimeString(locale, { hour: 'numeric', minute: 'numeric', hour12: true });
}
