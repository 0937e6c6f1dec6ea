// FrontList.cpp - the linked list of front buffers an entry can leave from any place.
#include "driver/api/camera/FrontBuffer.h"

// Keeps a doubly linked list whose links and owner pointer live in the entries, so any entry can
// be unlinked without a search. An entry may be on one list at a time and must be off it before it
// is pushed again. The list does no locking and owns no entry.
void FrontList::PushBack(FrontBuffer* entry) {
    entry->prev = tail_;
    entry->next = nullptr;
    if (tail_ != nullptr) {
        tail_->next = entry;
    } else {
        head_ = entry;
    }
    tail_ = entry;
    entry->list = this;
    ++count_;
}

void FrontList::PushFront(FrontBuffer* entry) {
    entry->prev = nullptr;
    entry->next = head_;
    if (head_ != nullptr) {
        head_->prev = entry;
    } else {
        tail_ = entry;
    }
    head_ = entry;
    entry->list = this;
    ++count_;
}

void FrontList::Remove(FrontBuffer* entry) {
    if (entry->prev != nullptr) {
        entry->prev->next = entry->next;
    } else {
        head_ = entry->next;
    }
    if (entry->next != nullptr) {
        entry->next->prev = entry->prev;
    } else {
        tail_ = entry->prev;
    }
    entry->prev = entry->next = nullptr;
    entry->list = nullptr;
    --count_;
}

FrontBuffer* FrontList::PopFront() {
    FrontBuffer* entry = head_;
    if (entry != nullptr) Remove(entry);
    return entry;
}

FrontBuffer* FrontList::PopBack() {
    FrontBuffer* entry = tail_;
    if (entry != nullptr) Remove(entry);
    return entry;
}

// Each entry is unlinked singly so that its `list` pointer becomes null; otherwise Holds would
// still claim it.
void FrontList::Clear() {
    while (head_ != nullptr)
        PopFront();
}
