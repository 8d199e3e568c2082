// The Node build of sql.js has the package's own types.
declare module 'sql.js/dist/sql-wasm.js' {
  export { default } from 'sql.js';
}
