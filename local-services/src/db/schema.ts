// Schema of the shop's own tables. Migrations run in order; PRAGMA user_version records the last one applied.
// The sign-in service's tables (user, session, account, verification) are created by Better Auth's migrator.
import type Database from 'better-sqlite3';

const MIGRATIONS: string[] = [
  `
  CREATE TABLE stores (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    slug TEXT NOT NULL UNIQUE,
    logo TEXT NOT NULL DEFAULT '',
    metadata TEXT,
    created_at TEXT NOT NULL
  );
  CREATE TABLE members (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    user_id TEXT NOT NULL,
    role TEXT NOT NULL CHECK (role IN ('admin', 'user')),
    created_at TEXT NOT NULL,
    UNIQUE (store_id, user_id)
  );
  CREATE INDEX members_user ON members(user_id);
  CREATE TABLE active_stores (
    session_id TEXT PRIMARY KEY,
    store_id TEXT REFERENCES stores(id) ON DELETE SET NULL
  );
  CREATE TABLE products (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    price REAL NOT NULL,
    cogs REAL NOT NULL,
    description TEXT,
    stock INTEGER NOT NULL CHECK (stock >= 0),
    bundle_quantity INTEGER,
    bundle_price REAL,
    photo_url TEXT
  );
  CREATE INDEX products_store ON products(store_id, id);
  CREATE TABLE product_variations (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    description TEXT,
    price REAL NOT NULL,
    cogs REAL NOT NULL,
    stock INTEGER NOT NULL CHECK (stock >= 0),
    bundle_quantity INTEGER,
    bundle_price REAL
  );
  CREATE INDEX variations_product ON product_variations(product_id, id);
  CREATE TABLE stock_movements (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    product_id INTEGER NOT NULL,
    product_variation_id INTEGER,
    created_at TEXT NOT NULL,
    stock_before INTEGER NOT NULL,
    stock_after INTEGER NOT NULL,
    reason TEXT NOT NULL
  );
  CREATE INDEX movements_product ON stock_movements(store_id, product_id, id);
  CREATE TABLE transactions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    total_amount REAL NOT NULL,
    profit REAL NOT NULL,
    discount TEXT,
    created_at TEXT NOT NULL,
    payment_method TEXT,
    voided_at TEXT,
    void_reason TEXT,
    item_count INTEGER NOT NULL,
    idempotency_key TEXT,
    request_fingerprint TEXT,
    offline_receipt TEXT,
    UNIQUE (store_id, idempotency_key)
  );
  CREATE INDEX transactions_store_time ON transactions(store_id, created_at DESC, id DESC);
  CREATE TABLE transaction_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    transaction_id INTEGER NOT NULL REFERENCES transactions(id) ON DELETE CASCADE,
    product_id INTEGER NOT NULL,
    product_variation_id INTEGER,
    quantity INTEGER NOT NULL CHECK (quantity >= 1),
    price REAL NOT NULL,
    line_total REAL NOT NULL,
    unit_cogs REAL NOT NULL,
    product_name TEXT NOT NULL,
    variation_name TEXT,
    variation_description TEXT
  );
  CREATE INDEX items_transaction ON transaction_items(transaction_id);
  CREATE INDEX items_product ON transaction_items(product_id);
  CREATE TABLE discounts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    code TEXT NOT NULL,
    type TEXT NOT NULL CHECK (type IN ('individual_item', 'for_all_item')),
    percentage REAL NOT NULL,
    product_id INTEGER,
    UNIQUE (store_id, code)
  );
  CREATE TABLE expenses (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    amount REAL NOT NULL,
    description TEXT,
    date TEXT NOT NULL,
    category TEXT,
    payment_method TEXT
  );
  CREATE INDEX expenses_store_date ON expenses(store_id, date DESC, id DESC);
  CREATE TABLE offline_mutations (
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    fingerprint TEXT NOT NULL,
    result TEXT,
    PRIMARY KEY (store_id, key)
  );
  CREATE TABLE uploads (
    id TEXT PRIMARY KEY,
    content_type TEXT NOT NULL,
    data BLOB NOT NULL
  );
  `,
  // The summary reads a period's lines by sale without visiting the table rows.
  `
  CREATE INDEX items_transaction_sales ON transaction_items(transaction_id, product_id, quantity, price);
  `,
  // The product list's stock counts are ranges of this index rather than a pass over every row.
  `
  CREATE INDEX products_store_stock ON products(store_id, stock);
  `,
  // Product search by substring: a trigram index over the texts the search reads, lower-cased as the search
  // compares them (SQLite's LOWER, ASCII only), kept in step with the products by triggers. Contentless: the
  // rows stay in products, the index answers ids.
  `
  CREATE VIRTUAL TABLE product_search USING fts5(
    name, description, id_text,
    tokenize = 'trigram case_sensitive 1', content = '', contentless_delete = 1
  );
  INSERT INTO product_search (rowid, name, description, id_text)
    SELECT id, LOWER(name), LOWER(COALESCE(description, '')), CAST(id AS TEXT) FROM products;
  CREATE TRIGGER products_search_insert AFTER INSERT ON products BEGIN
    INSERT INTO product_search (rowid, name, description, id_text)
      VALUES (new.id, LOWER(new.name), LOWER(COALESCE(new.description, '')), CAST(new.id AS TEXT));
  END;
  CREATE TRIGGER products_search_update AFTER UPDATE OF id, name, description ON products BEGIN
    DELETE FROM product_search WHERE rowid = old.id;
    INSERT INTO product_search (rowid, name, description, id_text)
      VALUES (new.id, LOWER(new.name), LOWER(COALESCE(new.description, '')), CAST(new.id AS TEXT));
  END;
  CREATE TRIGGER products_search_delete AFTER DELETE ON products BEGIN
    DELETE FROM product_search WHERE rowid = old.id;
  END;
  `,
];

export const SHOP_TABLES = [
  'uploads',
  'offline_mutations',
  'expenses',
  'discounts',
  'transaction_items',
  'transactions',
  'stock_movements',
  'product_variations',
  'products',
  'active_stores',
  'members',
  'stores',
];

// ---- The AI service stand-in's tables ----
// Kept apart from the shop's numbered migrations: they are the stand-in's own, created when missing.
const AI_SCHEMA = `
  CREATE TABLE IF NOT EXISTS ai_print_jobs (
    id TEXT PRIMARY KEY,
    organization_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    user_id TEXT NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('pending', 'claimed', 'submitted', 'failed')),
    paper TEXT NOT NULL CHECK (paper IN ('58mm', '80mm', 'a4')),
    claimed_by TEXT,
    report TEXT NOT NULL,
    created_at TEXT NOT NULL,
    expires_at TEXT NOT NULL
  );
  CREATE INDEX IF NOT EXISTS ai_print_jobs_store ON ai_print_jobs(organization_id, user_id, created_at DESC);
  CREATE TABLE IF NOT EXISTS ai_quota_usage (
    user_id TEXT NOT NULL,
    month TEXT NOT NULL,
    used INTEGER NOT NULL,
    PRIMARY KEY (user_id, month)
  );
`;

// Emptied with the shop by the test-control reset.
export const AI_TABLES = ['ai_quota_usage', 'ai_print_jobs'];
// ---- end of the AI service stand-in's tables ----

export function migrate(db: Database.Database): void {
  const current = db.pragma('user_version', { simple: true }) as number;
  for (let version = current; version < MIGRATIONS.length; version++) {
    db.transaction(() => {
      db.exec(MIGRATIONS[version]);
      db.pragma(`user_version = ${version + 1}`);
    })();
  }
  db.exec(AI_SCHEMA);
}
