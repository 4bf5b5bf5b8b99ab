// The driver's HTTP executor, imported by its file (the package has no export map for Node's resolver).
declare module 'selenium-webdriver/http/index.js' {
  export * from 'selenium-webdriver/http';
}
