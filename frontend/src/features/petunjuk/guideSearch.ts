// Which topics a search keeps, and which topic the article shows.
import type { GuideTopic } from './guideContent';

function searchableText(topic: GuideTopic): string {
  return `${topic.title} ${topic.intro} ${topic.steps.join(' ')}`.toLowerCase();
}

/** Topics whose title, introduction or steps hold the search text as typed (the note is not searched). */
export function matchingTopics<T extends GuideTopic>(topics: readonly T[], search: string): T[] {
  const needle = search.toLowerCase();
  return topics.filter((topic) => searchableText(topic).includes(needle));
}

/** The selected topic, or the first one when the selection names none. */
export function selectedTopic<T extends GuideTopic>(topics: readonly T[], id: string): T {
  return topics.find((topic) => topic.id === id) ?? topics[0]!;
}
