/**
 * The handler of a failure that nobody waits for (a background write, a read whose page stays
 * as it was): the failure goes to the console with what was being done, instead of vanishing.
 */
export function logFailure(doing: string): (failure: unknown) => undefined {
  return (failure) => {
    console.error(`Vellix: ${doing} failed:`, failure);
    return undefined;
  };
}

/** Like `logFailure`, and the page goes on with `fallback` in place of the answer. */
export function logFailureAndUse<T>(doing: string, fallback: T): (failure: unknown) => T {
  const log = logFailure(doing);
  return (failure) => {
    log(failure);
    return fallback;
  };
}
