#pragma once

#include <string>

#include "run/chapters/chapter_select_widget.h"

/// An entry of the chapter list that starts the sandbox. It hides itself when the list is set up.
class SandboxListItem : public ChapterListItem {
    QUOR_TYPE(SandboxListItem);

public:
    void Initialize() override;
    void OnClick() override;
};

/// An entry of the chapter list that starts a run of one chapter, as the sandbox builds its runs. It hides itself
/// when the list is set up.
class DebugChapterListItem : public ChapterListItem {
    QUOR_TYPE(DebugChapterListItem);

public:
    void Initialize() override;
    void OnClick() override;

private:
    std::string m_ChapterID;
};
