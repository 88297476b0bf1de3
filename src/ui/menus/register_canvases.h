#pragma once

#include "data/variants/data_variant.h"
#include "engine/scene/behaviour.h"
#include "ui/menus/registered_canvases.h"

/// On the root of a scene's menus: when it starts, it moves them under the menu manager and registers them.
class RegisterCanvasesBase : public engine::Behaviour {
protected:
    virtual RegisterCanvasConflictResolution ConflictResolution() const = 0;
    virtual void OnAwake() {}
    virtual void OnStart() {}

private:
    void Awake() final { OnAwake(); }
    void Start() final;
    void MoveUnderManager();
};

/// Brings one batch of the default menus.
class RegisterCanvases : public RegisterCanvasesBase {
    QUOR_TYPE(RegisterCanvases);

public:
    enum class BatchType { GameStart = -1, Shared, MainMenu, Battle, Tutorial };

    static void AddLoadedBatchType(BatchType batchType);
    static bool IsBatchTypeLoaded(BatchType batchType);
    static void ClearLoadedBatchTypes();

private:
    RegisterCanvasConflictResolution ConflictResolution() const override {
        return RegisterCanvasConflictResolution::RejectIncoming;
    }
    void OnStart() override { AddLoadedBatchType(m_Batch); }

    BatchType m_Batch = BatchType::Shared;
    static inline constinit std::vector<BatchType> s_LoadedBatchTypes;
};

/// Brings menus that replace the default ones in one data variant. In any other it destroys itself with them.
class RegisterCanvasesABTest : public RegisterCanvasesBase {
    QUOR_TYPE(RegisterCanvasesABTest);

    RegisterCanvasConflictResolution ConflictResolution() const override {
        return RegisterCanvasConflictResolution::AcceptIncoming;
    }
    void OnAwake() override;
    void LogDiscarded() const;

    std::string m_Variant = DataVariant::Base().Name();
};
