// The built-in user guide: topics to search and read, each with a link to its page, and common problems.
import { PageHeading } from '@/components/PageHeading';
import { GuideArticle } from './components/GuideArticle';
import { GuideFaqList } from './components/GuideFaqList';
import { GuideTopicNav } from './components/GuideTopicNav';
import { GUIDE_FAQ } from './guideContent';
import { useGuide } from './useGuide';
import './petunjuk.css';

export default function PetunjukPage() {
  const guide = useGuide();
  return (
    <div className="flex flex-col gap-4 p-4">
      <PageHeading title="Petunjuk" description="Panduan penggunaan Lumaro dari penyiapan toko hingga laporan" />
      <section
        aria-label="Panduan penggunaan"
        className="flex flex-col gap-6 rounded-xl border border-separator bg-surface p-4 md:h-[calc(100dvh-10rem)] md:min-h-[28rem] lg:flex-row"
      >
        <GuideTopicNav
          search={guide.search}
          onSearch={guide.setSearch}
          topics={guide.topics}
          selectedId={guide.topic.id}
          onChoose={guide.choose}
        />
        <div ref={guide.contentRef} data-testid="guide-content" className="flex min-h-0 min-w-0 flex-1 flex-col gap-8 md:overflow-y-auto">
          <GuideArticle topic={guide.topic} />
          <GuideFaqList entries={GUIDE_FAQ} />
        </div>
      </section>
    </div>
  );
}
