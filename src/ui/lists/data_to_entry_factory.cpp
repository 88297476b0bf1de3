/*
 * Pairs infos with entries by position, so a shorter list leaves the surplus entries hidden, ready
 * for a later build.
 */
#include "ui/lists/data_to_entry_factory.h"

void DataToEntryFactoryBase::Build(const std::vector<DataToEntryInfo>& infos,
                                   const DataBasedEntry::ClickAction& clickedAction) {
    m_Template->GetSceneObject()->SetActive(false);
    for (const Ref<DataBasedEntry>& entry : std::vector(m_Entries)) entry->GetSceneObject()->SetActive(false);

    for (size_t i = 0; i < infos.size(); ++i) {
        // The index never passes the size, so one new entry is enough: with 2 entries and 3 infos,
        // only i = 2 instantiates.
        if (i == m_Entries.size()) m_Entries.push_back(Instantiate(m_Template, m_Container));
        const Ref<DataBasedEntry> entry = m_Entries[i];
        entry->Init(infos[i], clickedAction);
        entry->GetSceneObject()->SetActive(entry->Visible());
    }
}
