// State of the guide: the search text, the selected topic and the content column that scrolls on its own.
import { useRef, useState } from 'react';
import { GUIDE_TOPICS } from './guideContent';
import { matchingTopics, selectedTopic } from './guideSearch';

export function useGuide() {
  const [search, setSearch] = useState('');
  const [selectedId, setSelectedId] = useState(GUIDE_TOPICS[0]!.id);
  const contentRef = useRef<HTMLDivElement>(null);

  const choose = (id: string) => {
    if (id === selectedId) return;
    contentRef.current?.scrollTo({ top: 0 });
    setSelectedId(id);
  };

  return {
    search,
    setSearch,
    topics: matchingTopics(GUIDE_TOPICS, search),
    topic: selectedTopic(GUIDE_TOPICS, selectedId),
    choose,
    contentRef,
  };
}
