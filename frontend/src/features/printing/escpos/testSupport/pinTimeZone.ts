// Import first in tests whose output holds a device-local time: the fixtures
// are written for Asia/Jakarta (UTC+7, no daylight saving).

export const TEST_TIME_ZONE = 'Asia/Jakarta';

process.env.TZ = TEST_TIME_ZONE;

const resolved = new Intl.DateTimeFormat().resolvedOptions().timeZone;
if (resolved !== TEST_TIME_ZONE) {
  throw new Error(`Tests need the time zone ${TEST_TIME_ZONE}; the runtime kept ${resolved}. Run them with TZ=${TEST_TIME_ZONE}.`);
}
