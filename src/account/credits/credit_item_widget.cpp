/*
 * Fills the text components of a credits line: Setup sets the main text, SetupJob the separate one
 * for a job.
 */
#include "account/credits/credit_item_widget.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(CreditItemWidget) {
    QUOR_FIELDS(m_Text);
}

QUOR_REGISTER(CreditMemberItemWiget) {
    QUOR_FIELDS(m_JobText);
}

void CreditItemWidget::Setup(std::string text) {
    m_Text->SetText(std::move(text));
}

void CreditMemberItemWiget::SetupJob(std::string job) {
    m_JobText->SetText(std::move(job));
}
