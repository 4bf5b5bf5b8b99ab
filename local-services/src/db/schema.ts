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
  // The migrations below may run again over their own tables (they create what is missing and recompute).
  // Daily totals per store, so a period's summary and a sales page's counts read one row a day instead of every sale.
  // Kept by triggers, inside the statement that changes a sale or its lines, whichever way it was written. A day
  // is the UTC date of created_at, as the summary groups it; voided sales count only in `sales_all`.
  `
  CREATE TABLE IF NOT EXISTS daily_sales (
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    day TEXT NOT NULL,
    sales_all INTEGER NOT NULL DEFAULT 0,
    sales INTEGER NOT NULL DEFAULT 0,
    revenue REAL NOT NULL DEFAULT 0,
    profit REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (store_id, day)
  ) WITHOUT ROWID;
  CREATE TABLE IF NOT EXISTS daily_product_sales (
    store_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    day TEXT NOT NULL,
    product_id INTEGER NOT NULL,
    revenue REAL NOT NULL DEFAULT 0,
    quantity INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (store_id, day, product_id)
  ) WITHOUT ROWID;
  INSERT OR REPLACE INTO daily_sales (store_id, day, sales_all, sales, revenue, profit)
    SELECT store_id, substr(created_at, 1, 10), COUNT(*), SUM(voided_at IS NULL),
           COALESCE(SUM(CASE WHEN voided_at IS NULL THEN total_amount END), 0),
           COALESCE(SUM(CASE WHEN voided_at IS NULL THEN profit END), 0)
    FROM transactions GROUP BY 1, 2;
  INSERT OR REPLACE INTO daily_product_sales (store_id, day, product_id, revenue, quantity)
    SELECT t.store_id, substr(t.created_at, 1, 10), i.product_id, SUM(i.price * i.quantity), SUM(i.quantity)
    FROM transactions t JOIN transaction_items i ON i.transaction_id = t.id
    WHERE t.voided_at IS NULL GROUP BY 1, 2, 3;

  CREATE TRIGGER IF NOT EXISTS daily_sales_insert AFTER INSERT ON transactions BEGIN
    INSERT INTO daily_sales (store_id, day, sales_all, sales, revenue, profit)
      VALUES (new.store_id, substr(new.created_at, 1, 10), 1, new.voided_at IS NULL,
              CASE WHEN new.voided_at IS NULL THEN new.total_amount ELSE 0 END,
              CASE WHEN new.voided_at IS NULL THEN new.profit ELSE 0 END)
      ON CONFLICT (store_id, day) DO UPDATE SET sales_all = sales_all + 1, sales = sales + excluded.sales,
        revenue = revenue + excluded.revenue, profit = profit + excluded.profit;
  END;
  CREATE TRIGGER IF NOT EXISTS daily_sales_update AFTER UPDATE OF store_id, created_at, voided_at, total_amount, profit ON transactions BEGIN
    UPDATE daily_sales SET sales_all = sales_all - 1, sales = sales - (old.voided_at IS NULL),
        revenue = revenue - CASE WHEN old.voided_at IS NULL THEN old.total_amount ELSE 0 END,
        profit = profit - CASE WHEN old.voided_at IS NULL THEN old.profit ELSE 0 END
      WHERE store_id = old.store_id AND day = substr(old.created_at, 1, 10);
    INSERT INTO daily_sales (store_id, day, sales_all, sales, revenue, profit)
      VALUES (new.store_id, substr(new.created_at, 1, 10), 1, new.voided_at IS NULL,
              CASE WHEN new.voided_at IS NULL THEN new.total_amount ELSE 0 END,
              CASE WHEN new.voided_at IS NULL THEN new.profit ELSE 0 END)
      ON CONFLICT (store_id, day) DO UPDATE SET sales_all = sales_all + 1, sales = sales + excluded.sales,
        revenue = revenue + excluded.revenue, profit = profit + excluded.profit;
  END;
  -- A sale's lines leave the day they counted in (when they counted) and join the new one (when they count).
  CREATE TRIGGER IF NOT EXISTS daily_product_sales_move AFTER UPDATE OF store_id, created_at, voided_at ON transactions BEGIN
    UPDATE daily_product_sales SET
        revenue = revenue - (SELECT SUM(i.price * i.quantity) FROM transaction_items i
                             WHERE i.transaction_id = old.id AND i.product_id = daily_product_sales.product_id),
        quantity = quantity - (SELECT SUM(i.quantity) FROM transaction_items i
                               WHERE i.transaction_id = old.id AND i.product_id = daily_product_sales.product_id)
      WHERE old.voided_at IS NULL AND store_id = old.store_id AND day = substr(old.created_at, 1, 10)
        AND product_id IN (SELECT product_id FROM transaction_items WHERE transaction_id = old.id);
    INSERT INTO daily_product_sales (store_id, day, product_id, revenue, quantity)
      SELECT new.store_id, substr(new.created_at, 1, 10), i.product_id, SUM(i.price * i.quantity), SUM(i.quantity)
      FROM transaction_items i WHERE new.voided_at IS NULL AND i.transaction_id = new.id GROUP BY i.product_id
      ON CONFLICT (store_id, day, product_id) DO UPDATE SET
        revenue = revenue + excluded.revenue, quantity = quantity + excluded.quantity;
  END;
  -- Removing a sale takes its lines out while they can still be found; the lines' own trigger then finds no sale.
  CREATE TRIGGER IF NOT EXISTS daily_sales_delete BEFORE DELETE ON transactions BEGIN
    UPDATE daily_sales SET sales_all = sales_all - 1, sales = sales - (old.voided_at IS NULL),
        revenue = revenue - CASE WHEN old.voided_at IS NULL THEN old.total_amount ELSE 0 END,
        profit = profit - CASE WHEN old.voided_at IS NULL THEN old.profit ELSE 0 END
      WHERE store_id = old.store_id AND day = substr(old.created_at, 1, 10);
    DELETE FROM transaction_items WHERE transaction_id = old.id;
  END;
  CREATE TRIGGER IF NOT EXISTS daily_product_sales_line_insert AFTER INSERT ON transaction_items BEGIN
    INSERT INTO daily_product_sales (store_id, day, product_id, revenue, quantity)
      SELECT t.store_id, substr(t.created_at, 1, 10), new.product_id, new.price * new.quantity, new.quantity
      FROM transactions t WHERE t.id = new.transaction_id AND t.voided_at IS NULL
      ON CONFLICT (store_id, day, product_id) DO UPDATE SET
        revenue = revenue + excluded.revenue, quantity = quantity + excluded.quantity;
  END;
  CREATE TRIGGER IF NOT EXISTS daily_product_sales_line_delete AFTER DELETE ON transaction_items BEGIN
    UPDATE daily_product_sales SET revenue = revenue - old.price * old.quantity, quantity = quantity - old.quantity
      WHERE (store_id, day) = (SELECT t.store_id, substr(t.created_at, 1, 10) FROM transactions t
                               WHERE t.id = old.transaction_id AND t.voided_at IS NULL)
        AND product_id = old.product_id;
  END;
  CREATE TRIGGER IF NOT EXISTS daily_product_sales_line_update AFTER UPDATE OF transaction_id, product_id, price, quantity ON transaction_items BEGIN
    UPDATE daily_product_sales SET revenue = revenue - old.price * old.quantity, quantity = quantity - old.quantity
      WHERE (store_id, day) = (SELECT t.store_id, substr(t.created_at, 1, 10) FROM transactions t
                               WHERE t.id = old.transaction_id AND t.voided_at IS NULL)
        AND product_id = old.product_id;
    INSERT INTO daily_product_sales (store_id, day, product_id, revenue, quantity)
      SELECT t.store_id, substr(t.created_at, 1, 10), new.product_id, new.price * new.quantity, new.quantity
      FROM transactions t WHERE t.id = new.transaction_id AND t.voided_at IS NULL
      ON CONFLICT (store_id, day, product_id) DO UPDATE SET
        revenue = revenue + excluded.revenue, quantity = quantity + excluded.quantity;
  END;
  `,
  // Product search under three characters, which the trigram index cannot serve: every distinct one- and
  // two-character piece of the same lower-cased texts, per store, so such a search walks its matches in id order and
  // counts them from the index alone. Stores get a small key here: their own ids are long texts, repeated in every
  // row. Kept by triggers; the texts are at most a few thousand characters, which gram_positions covers.
  `
  CREATE TABLE IF NOT EXISTS store_keys (
    key INTEGER PRIMARY KEY,
    store_id TEXT NOT NULL UNIQUE REFERENCES stores(id) ON DELETE CASCADE
  );
  INSERT OR IGNORE INTO store_keys (store_id) SELECT id FROM stores;
  CREATE TRIGGER IF NOT EXISTS store_keys_insert AFTER INSERT ON stores BEGIN
    INSERT INTO store_keys (store_id) VALUES (new.id);
  END;
  CREATE TABLE IF NOT EXISTS gram_positions (n INTEGER PRIMARY KEY);
  WITH RECURSIVE counted(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM counted WHERE n < 4096)
    INSERT OR IGNORE INTO gram_positions SELECT n FROM counted;
  CREATE TABLE IF NOT EXISTS product_grams (
    store_key INTEGER NOT NULL REFERENCES store_keys(key) ON DELETE CASCADE,
    gram TEXT NOT NULL,
    product_id INTEGER NOT NULL,
    PRIMARY KEY (store_key, gram, product_id)
  ) WITHOUT ROWID;
  INSERT OR IGNORE INTO product_grams (store_key, gram, product_id)
    SELECT k.key, substr(t.text, n.n, w.w), t.id
    FROM (SELECT id, store_id, LOWER(name) AS text FROM products
          UNION ALL SELECT id, store_id, LOWER(COALESCE(description, '')) FROM products
          UNION ALL SELECT id, store_id, CAST(id AS TEXT) FROM products) t
    JOIN store_keys k ON k.store_id = t.store_id
    JOIN (SELECT 1 AS w UNION ALL SELECT 2) w
    JOIN gram_positions n ON n.n <= length(t.text) - w.w + 1;
  CREATE TRIGGER IF NOT EXISTS products_grams_insert AFTER INSERT ON products BEGIN
    INSERT OR IGNORE INTO product_grams (store_key, gram, product_id)
      SELECT (SELECT key FROM store_keys WHERE store_id = new.store_id), substr(t.text, n.n, w.w), new.id
      FROM (SELECT LOWER(new.name) AS text UNION ALL SELECT LOWER(COALESCE(new.description, ''))
            UNION ALL SELECT CAST(new.id AS TEXT)) t
      JOIN (SELECT 1 AS w UNION ALL SELECT 2) w
      JOIN gram_positions n ON n.n <= length(t.text) - w.w + 1;
  END;
  CREATE TRIGGER IF NOT EXISTS products_grams_update AFTER UPDATE OF id, store_id, name, description ON products BEGIN
    DELETE FROM product_grams
      WHERE store_key = (SELECT key FROM store_keys WHERE store_id = old.store_id) AND product_id = old.id
        AND gram IN (SELECT substr(t.text, n.n, w.w)
                     FROM (SELECT LOWER(old.name) AS text UNION ALL SELECT LOWER(COALESCE(old.description, ''))
                           UNION ALL SELECT CAST(old.id AS TEXT)) t
                     JOIN (SELECT 1 AS w UNION ALL SELECT 2) w
                     JOIN gram_positions n ON n.n <= length(t.text) - w.w + 1);
    INSERT OR IGNORE INTO product_grams (store_key, gram, product_id)
      SELECT (SELECT key FROM store_keys WHERE store_id = new.store_id), substr(t.text, n.n, w.w), new.id
      FROM (SELECT LOWER(new.name) AS text UNION ALL SELECT LOWER(COALESCE(new.description, ''))
            UNION ALL SELECT CAST(new.id AS TEXT)) t
      JOIN (SELECT 1 AS w UNION ALL SELECT 2) w
      JOIN gram_positions n ON n.n <= length(t.text) - w.w + 1;
  END;
  CREATE TRIGGER IF NOT EXISTS products_grams_delete AFTER DELETE ON products BEGIN
    DELETE FROM product_grams
      WHERE store_key = (SELECT key FROM store_keys WHERE store_id = old.store_id) AND product_id = old.id
        AND gram IN (SELECT substr(t.text, n.n, w.w)
                     FROM (SELECT LOWER(old.name) AS text UNION ALL SELECT LOWER(COALESCE(old.description, ''))
                           UNION ALL SELECT CAST(old.id AS TEXT)) t
                     JOIN (SELECT 1 AS w UNION ALL SELECT 2) w
                     JOIN gram_positions n ON n.n <= length(t.text) - w.w + 1);
  END;
  `,
  // Each product's totals from its first sale up to and including a day, for every day that has product sales:
  // a period's per-product figures are then the totals at its last day less those before its first, two days'
  // rows read in product order instead of every day's rows of the period. A day's rows are opened from the
  // latest day before it (every product sold by then); a change of a day's product total moves that day and
  // every later one. Kept by triggers on the daily product totals, whose keys are never changed in place;
  // later days are looked up through daily_sales, which lists every day with a sale.
  `
  CREATE TABLE IF NOT EXISTS product_sales_to_date (
    store_key INTEGER NOT NULL REFERENCES store_keys(key) ON DELETE CASCADE,
    day TEXT NOT NULL,
    product_id INTEGER NOT NULL,
    revenue REAL NOT NULL DEFAULT 0,
    quantity INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (store_key, day, product_id)
  ) WITHOUT ROWID;
  DELETE FROM product_sales_to_date;
  INSERT INTO product_sales_to_date (store_key, day, product_id, revenue, quantity)
    SELECT k.key, d.day, f.product_id, SUM(f.revenue), SUM(f.quantity)
    FROM (SELECT DISTINCT store_id, day FROM daily_product_sales) d
    JOIN store_keys k ON k.store_id = d.store_id
    JOIN daily_product_sales f ON f.store_id = d.store_id AND f.day <= d.day
    GROUP BY 1, 2, 3;

  CREATE TRIGGER IF NOT EXISTS product_sales_to_date_insert AFTER INSERT ON daily_product_sales BEGIN
    -- The day to copy from is one value worked out once (NULL once the day is open): as a separate condition it was
    -- checked against every row of the day before, for each new product of the day.
    INSERT INTO product_sales_to_date (store_key, day, product_id, revenue, quantity)
      SELECT t.store_key, new.day, t.product_id, t.revenue, t.quantity FROM product_sales_to_date t
      WHERE t.store_key = (SELECT key FROM store_keys WHERE store_id = new.store_id)
        AND t.day = CASE
          WHEN EXISTS (SELECT 1 FROM product_sales_to_date
                       WHERE store_key = (SELECT key FROM store_keys WHERE store_id = new.store_id) AND day = new.day) THEN NULL
          ELSE (SELECT MAX(day) FROM product_sales_to_date
                WHERE store_key = (SELECT key FROM store_keys WHERE store_id = new.store_id) AND day < new.day)
        END;
    INSERT INTO product_sales_to_date (store_key, day, product_id)
      SELECT (SELECT key FROM store_keys WHERE store_id = new.store_id), d.day, new.product_id
      FROM (SELECT new.day AS day UNION
            SELECT s.day FROM daily_sales s WHERE s.store_id = new.store_id AND s.day > new.day
              AND EXISTS (SELECT 1 FROM product_sales_to_date
                          WHERE store_key = (SELECT key FROM store_keys WHERE store_id = new.store_id) AND day = s.day)) d
      WHERE true
      ON CONFLICT (store_key, day, product_id) DO NOTHING;
    UPDATE product_sales_to_date SET revenue = revenue + new.revenue, quantity = quantity + new.quantity
      WHERE store_key = (SELECT key FROM store_keys WHERE store_id = new.store_id) AND product_id = new.product_id
        AND day IN (SELECT new.day UNION SELECT day FROM daily_sales WHERE store_id = new.store_id AND day > new.day);
  END;
  CREATE TRIGGER IF NOT EXISTS product_sales_to_date_update AFTER UPDATE OF revenue, quantity ON daily_product_sales BEGIN
    UPDATE product_sales_to_date SET revenue = revenue + new.revenue - old.revenue, quantity = quantity + new.quantity - old.quantity
      WHERE store_key = (SELECT key FROM store_keys WHERE store_id = new.store_id) AND product_id = new.product_id
        AND day IN (SELECT new.day UNION SELECT day FROM daily_sales WHERE store_id = new.store_id AND day > new.day);
  END;
  CREATE TRIGGER IF NOT EXISTS product_sales_to_date_delete AFTER DELETE ON daily_product_sales BEGIN
    UPDATE product_sales_to_date SET revenue = revenue - old.revenue, quantity = quantity - old.quantity
      WHERE store_key = (SELECT key FROM store_keys WHERE store_id = old.store_id) AND product_id = old.product_id
        AND day IN (SELECT old.day UNION SELECT day FROM daily_sales WHERE store_id = old.store_id AND day > old.day);
  END;
  `,
];

export const SHOP_TABLES = [
  'product_sales_to_date',
  'product_grams',
  'store_keys',
  'daily_product_sales',
  'daily_sales',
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
    failure_reason TEXT,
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
  -- The record each chat draft card created, by the card's idempotency key: a repeated commit answers it again.
  CREATE TABLE IF NOT EXISTS ai_draft_commits (
    organization_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    idempotency_key TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('product', 'expense', 'sale')),
    record_id INTEGER NOT NULL,
    created_at TEXT NOT NULL,
    PRIMARY KEY (organization_id, idempotency_key)
  );
  CREATE TABLE IF NOT EXISTS ai_chat_history (
    owner_id TEXT NOT NULL,
    organization_id TEXT NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    title TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    version INTEGER NOT NULL CHECK (version >= 1),
    messages TEXT NOT NULL,
    PRIMARY KEY (owner_id, organization_id, id)
  );
  CREATE INDEX IF NOT EXISTS ai_chat_history_list ON ai_chat_history(owner_id, organization_id, updated_at DESC);
`;

// Emptied with the shop by the test-control reset.
export const AI_TABLES = ['ai_draft_commits', 'ai_quota_usage', 'ai_print_jobs', 'ai_chat_history'];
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
  addMissingAiColumns(db);
}

// A data folder made before a column of the stand-in's tables existed gets it here.
function addMissingAiColumns(db: Database.Database): void {
  const columns = db.prepare('SELECT name FROM pragma_table_info(?)').pluck().all('ai_print_jobs') as string[];
  if (!columns.includes('failure_reason')) db.exec('ALTER TABLE ai_print_jobs ADD COLUMN failure_reason TEXT');
}
