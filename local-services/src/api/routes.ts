// The shop API's endpoints.
import { aiRoutes } from '../ai/routes/ai-routes.js';
import { Reply, Router, reply } from '../http/router.js';
import { HttpError } from '../http/errors.js';
import type { ApiContext } from './context.js';
import * as discounts from './discounts.js';
import * as expenses from './expenses.js';
import { applyOfflineMutation } from './offline-mutations.js';
import * as products from './products.js';
import * as stores from './stores.js';
import { summaryReport } from './summary.js';
import * as transactions from './transactions.js';
import { readImage, storeImage } from './uploads.js';
import { pathId } from './validate.js';

export function apiRoutes(): Router<ApiContext> {
  const r = new Router<ApiContext>();
  const now = (c: ApiContext) => c.deps.clock.nowIso();
  const contentType = (c: ApiContext) => c.req.headers['content-type'];

  r.get('/', (c) => ({ message: c.deps.settings.probeMessage }));
  r.get('/files/:id', (c) => {
    const file = readImage(c.db, c.params.id);
    return new Reply(
      200,
      undefined,
      {
        'Content-Type': file.contentType,
        'Cache-Control': 'public, max-age=31536000, immutable',
        // An uploaded image is shown, never run: no scripts even in an SVG opened on its own.
        'Content-Security-Policy': "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; sandbox",
        'X-Content-Type-Options': 'nosniff',
      },
      file.data,
    );
  });

  r.get('/users/me', async (c) => (await c.session()).user);
  r.delete('/users/session', async (c) => {
    const { token, sessionId } = await c.session();
    await (await c.deps.auth.$context).internalAdapter.deleteSession(token);
    c.db.prepare('DELETE FROM active_stores WHERE session_id = ?').run(sessionId);
    return reply(204);
  });

  // Products and stock
  r.get('/products/page', async (c) => products.pageProducts(c.db, (await c.store()).storeId, c.query));
  r.get('/products', async (c) => products.listProducts(c.db, (await c.store()).storeId, c.query));
  r.get('/products/:id', async (c) => products.loadProduct(c.db, (await c.store()).storeId, pathId(c.params.id)));
  r.post('/products', async (c) => reply(201, products.createProduct(c.db, (await c.store()).storeId, c.body, now(c))));
  r.patch('/products/:id', async (c) => products.updateProduct(c.db, (await c.store()).storeId, pathId(c.params.id), c.body, now(c)));
  r.delete('/products/:id', async (c) => {
    products.deleteProduct(c.db, (await c.store()).storeId, pathId(c.params.id));
    return reply(204);
  });
  r.post('/products/:id/photo/upload-url', async (c) => {
    const { storeId } = await c.store();
    const id = pathId(c.params.id);
    products.loadProduct(c.db, storeId, id);
    const url = storeImage(c.db, c.rawBody, contentType(c), c.deps.settings.publicOrigin);
    c.db.prepare('UPDATE products SET photo_url = ? WHERE id = ?').run(url, id);
    return { url, photo_url: url };
  });
  r.post('/inventory/adjustments', async (c) => {
    products.adjustStock(c.db, (await c.store()).storeId, c.body, now(c));
    return reply(200, { success: true });
  });
  r.get('/inventory/movements', async (c) => products.listMovements(c.db, (await c.store()).storeId, c.query));

  // Sales: every member may sell; reading, editing and voiding the history is for admins.
  r.get('/transactions/page', async (c) => transactions.pageTransactions(c.db, (await c.adminStore()).storeId, c.query));
  r.get('/transactions', async (c) => transactions.listTransactions(c.db, (await c.adminStore()).storeId, c.query));
  r.get('/transactions/:id', async (c) => transactions.loadTransaction(c.db, (await c.adminStore()).storeId, pathId(c.params.id)));
  r.post('/transactions', async (c) => {
    const result = transactions.checkout(c.db, (await c.store()).storeId, c.body, now(c));
    return reply(result.status, result.transaction);
  });
  r.patch('/transactions/:id', async (c) =>
    transactions.updateTransaction(c.db, (await c.adminStore()).storeId, pathId(c.params.id), c.body, now(c)),
  );
  r.post('/transactions/:id/void', async (c) =>
    transactions.voidTransaction(c.db, (await c.adminStore()).storeId, pathId(c.params.id), c.body, now(c)),
  );

  // Discounts
  r.get('/discounts/page', async (c) => discounts.pageDiscounts(c.db, (await c.store()).storeId, c.query));
  r.get('/discounts', async (c) => discounts.listDiscounts(c.db, (await c.store()).storeId, c.query));
  r.get('/discounts/code/:code', async (c) => discounts.discountByCode(c.db, (await c.store()).storeId, c.params.code));
  r.post('/discounts', async (c) => reply(201, discounts.createDiscount(c.db, (await c.store()).storeId, c.body)));
  r.patch('/discounts/:id', async (c) => discounts.updateDiscount(c.db, (await c.store()).storeId, pathId(c.params.id), c.body));
  r.delete('/discounts/:id', async (c) => {
    discounts.deleteDiscount(c.db, (await c.store()).storeId, pathId(c.params.id));
    return reply(204);
  });

  // Expenses
  r.get('/expenses/page', async (c) => expenses.pageExpenses(c.db, (await c.store()).storeId, c.query));
  r.get('/expenses', async (c) => expenses.listExpenses(c.db, (await c.store()).storeId, c.query));
  r.post('/expenses', async (c) => reply(201, expenses.createExpense(c.db, (await c.store()).storeId, c.body)));
  r.patch('/expenses/:id', async (c) => expenses.updateExpense(c.db, (await c.store()).storeId, pathId(c.params.id), c.body));
  r.delete('/expenses/:id', async (c) => {
    expenses.deleteExpense(c.db, (await c.store()).storeId, pathId(c.params.id));
    return reply(204);
  });

  r.get('/summary', async (c) => summaryReport(c.db, (await c.adminStore()).storeId, c.query));
  r.post('/offline/mutations', async (c) =>
    applyOfflineMutation(c.db, (await c.store()).storeId, c.body, now(c), c.deps.settings.conflictCheck),
  );

  // Stores and members
  const memberOf = async (c: ApiContext, admin: boolean) => {
    const { user } = await c.session();
    const role = c.memberRole(c.params.id, user.id);
    if (!role) {
      const exists = c.db.prepare('SELECT 1 FROM stores WHERE id = ?').get(c.params.id);
      throw exists ? new HttpError(403, 'Anda bukan anggota toko ini.') : new HttpError(404, 'Toko tidak ditemukan.');
    }
    if (admin && role !== 'admin') throw new HttpError(403, 'Hanya admin toko yang dapat melakukan ini.');
    return user;
  };
  r.get('/organizations', async (c) => stores.listStores(c.db, (await c.session()).user.id, c.query));
  r.post('/organizations', async (c) => stores.createStore(c.db, (await c.session()).user.id, c.body, now(c)));
  r.get('/organizations/active', async (c) => {
    const { sessionId, user } = await c.session();
    return stores.activeStore(c.db, sessionId, user.id);
  });
  r.patch('/organizations/active', async (c) => {
    const { sessionId, user } = await c.session();
    stores.setActiveStore(c.db, sessionId, user.id, c.body);
    return reply(204);
  });
  r.get('/organizations/:id', async (c) => {
    await memberOf(c, false);
    return stores.loadStore(c.db, c.params.id);
  });
  r.patch('/organizations/:id', async (c) => {
    await memberOf(c, true);
    return stores.updateStore(c.db, c.params.id, c.body);
  });
  r.delete('/organizations/:id', async (c) => {
    await memberOf(c, true);
    stores.deleteStore(c.db, c.params.id);
    return reply(204);
  });
  r.get('/organizations/:id/members', async (c) => {
    await memberOf(c, false);
    return stores.listMembers(c.db, c.params.id);
  });
  r.post('/organizations/:id/members', async (c) => {
    await memberOf(c, true);
    return reply(201, stores.addMember(c.db, c.params.id, c.body, now(c)));
  });
  r.patch('/organizations/:id/members/:memberId', async (c) => {
    await memberOf(c, true);
    return stores.updateMember(c.db, c.params.id, c.params.memberId, c.body);
  });
  r.delete('/organizations/:id/members/:memberId', async (c) => {
    await memberOf(c, true);
    stores.removeMember(c.db, c.params.id, c.params.memberId);
    return reply(204);
  });
  r.post('/organizations/:id/logo/upload-url', async (c) => {
    await memberOf(c, true);
    const url = storeImage(c.db, c.rawBody, contentType(c), c.deps.settings.publicOrigin);
    c.db.prepare('UPDATE stores SET logo = ? WHERE id = ?').run(url, c.params.id);
    return { url, logo: url };
  });

  // The AI service stand-in answers on the same address.
  aiRoutes(r);
  return r;
}
