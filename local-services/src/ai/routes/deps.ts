// What the AI endpoints share across requests: the users' quota and the stream knobs of the tests.
import type { AiQuota } from '../quota/quota.js';
import type { StreamKnobRules } from '../stream/knobs.js';

export interface AiDeps {
  quota: AiQuota;
  streams: StreamKnobRules;
  // Whether the user keeps an own key with the service (the staff chat's BYOK); none by default.
  byokConfigured?: (userId: string) => boolean;
}
