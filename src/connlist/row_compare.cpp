/*
 * Sorts connection rows by the record field each column names, and binds that comparison and a
 * header click handler to the list.
 */
#include "connlist/row_compare.h"

#include "connlist/text_compare.h"

namespace netscry {

RecField SortField(int column) {
  const ConnColumnInfo* info = ConnColumn(column);
  return info ? info->sort_by : nullptr;
}

namespace {

// Rows share many keys (image names, states); equal texts need no walk byte by byte.
int CompareField(const FieldText& a, const FieldText& b) { return a == b ? 0 : CompareFieldTexts(a, b); }

}  // namespace

int CompareConnRows(const TMyRec& a, const TMyRec& b, int column) {
  RecField field = SortField(column);
  // The column's field is read from both rows through one member pointer and compared as text.
  return field ? CompareField(a.*field, b.*field) : 0;
}

void VTSCompareNodes(TStringTreeList& Sender, PTreeNode Node1, PTreeNode Node2, TColumnIndex Column,
                     int& Result) {
  RecField field = SortField(Column);
  if (!field) return;
  const TMyRec* a = Sender.ReadRowRecordAs<TMyRec>(Node1);
  const TMyRec* b = Sender.ReadRowRecordAs<TMyRec>(Node2);
  if (!a || !b) return;
  Result = CompareField(a->*field, b->*field);
}

void VTSHeaderClick(TTreeHeader& Sender, const TTreeHeaderHitInfo& /*HitInfo*/) {
  const TColumnIndex c = Sender.ClickedColumn();
  if (c == kColManage) return;
  Sender.SetSortColumn(c);
  // The direction flips on every click, also when the column changes, so a newly chosen column
  // starts opposite to the previous sort's direction.
  Sender.SetSortDirection(Sender.SortDirection() == sdAscending ? sdDescending : sdAscending);
}

void BindRowSorting(TStringTreeList& VTS) {
  VTS.OnCompareNodes = VTSCompareNodes;
  VTS.OnHeaderClick = VTSHeaderClick;
}

}  // namespace netscry
