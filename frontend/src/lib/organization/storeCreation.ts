// Creating a store with its logo as two requests. The created store and the logo that reached it are
// remembered, so that a retry after a failed upload uploads again but never creates a second store;
// what the form holds at the retry is what the store gets.
import type { OrganizationRecord } from '@/lib/api/organizations';

export interface StoreCreationRequests {
  createOrganization(body: { name: string; metadata?: unknown }): Promise<OrganizationRecord>;
  uploadOrganizationLogo(id: string, file: File): Promise<unknown>;
  updateOrganization(id: string, body: Record<string, unknown>): Promise<OrganizationRecord>;
}

type StoreBody = { name: string; metadata?: unknown };

const sameBody = (a: StoreBody, b: StoreBody) => JSON.stringify(a) === JSON.stringify(b);

export class StoreCreation {
  private created: OrganizationRecord | null = null;
  private uploadedLogo: File | null = null;
  private sentBody: StoreBody | null = null;

  constructor(private readonly requests: StoreCreationRequests) {}

  /** The store once created, until `reset`. */
  get store(): OrganizationRecord | null {
    return this.created;
  }

  /** Creates the store on the first call; a later call with other values changes the store created. */
  async create(body: StoreBody): Promise<OrganizationRecord> {
    if (!this.created) {
      this.created = await this.requests.createOrganization(body);
      this.sentBody = body;
    } else if (!this.sentBody || !sameBody(this.sentBody, body)) {
      this.created = await this.requests.updateOrganization(this.created.id, { ...body });
      this.sentBody = body;
    }
    return this.created;
  }

  /** Sends the logo unless this very file already reached the store. Fails with the request's error. */
  async uploadLogo(file: File): Promise<void> {
    const store = this.created;
    if (!store) throw new Error('No store created yet');
    if (file === this.uploadedLogo) return;
    await this.requests.uploadOrganizationLogo(store.id, file);
    this.uploadedLogo = file;
  }

  /** Forgets the created store, so that the next `create` makes a new one. */
  reset(): void {
    this.created = null;
    this.uploadedLogo = null;
    this.sentBody = null;
  }
}
