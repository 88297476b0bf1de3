/*
 * Finds or makes the data manager by its name in ABMs, testing Exists first wherever a manager may
 * be absent.
 */
#include "content/bundles/data_abm.h"

#include "content/bundles/abms.h"

bool DataABM::Exists() {
    return ABMs::Exists<ABM>(ABM_NAME);
}

Ref<ABM> DataABM::Instance() {
    return ABMs::Get<ABM>(ABM_NAME);
}

bool DataABM::IsInitialized() {
    return Exists() && Instance()->IsInitialized();
}

Ref<ABM> DataABM::Create() {
    return Exists() ? Instance() : ABMs::Create<ABM>(ABM_NAME);
}
