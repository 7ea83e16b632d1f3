#include "ui/MaskItemView.h"

#include "engine/core/Node.h"

MaskItemView::MaskItemView(eng::Node* item) : ItemGO(item) {}

void MaskItemView::SetData(eng::Node* winTR) {
  eng::Node* m = ItemGO.get();
  if (!m || !winTR) return;
  m->SetLayer(winTR->layer());
  m->SetName("Mask");
  m->SetParent(winTR->parent(), false);
  // Directly behind the window: the mask takes the window's place and the window moves after it.
  m->SetAsLastSibling();
  int wi = winTR->GetSiblingIndex();
  m->SetSiblingIndex(wi);
  winTR->SetSiblingIndex(wi + 1);
  State = UIMaskState::Use;
  m->SetActive(true);
}

void MaskItemView::ClearData() {
  State = UIMaskState::None;
  if (eng::Node* m = ItemGO.get()) m->SetActive(false);
}
