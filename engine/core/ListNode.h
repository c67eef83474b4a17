#pragma once
// Nodes of the engine's circular doubly linked lists and the node pools they come
// from. Every list has a sentinel node: its next is the first node and its prev the
// last; an empty list's sentinel points at itself. Each node type has one pool, a
// MemAllocator that exists while at least one list of that type exists.
#include <new>
#include <type_traits>

#include "engine/core/MemAllocator.h"

template <class Item>
struct ListNode {
    using ItemType = Item;
    ListNode* next;
    ListNode* prev;
    Item item;
};

template <class Node>
class NodePool {
  public:
    // Called by each list as it is made and destroyed: the first makes the pool, the
    // last deletes it (and with it any node still allocated from it).
    static void AddList() {
        if (lists_++ == 0) pool_ = new MemAllocator("List Node Pool");
    }
    static void RemoveList() {
        if (--lists_ == 0) {
            delete pool_;
            pool_ = nullptr;
        }
    }
    static bool Exists() { return pool_ != nullptr; }

    // Unlinked; a sentinel takes the default item.
    static Node* NewNode(const typename Node::ItemType& item = {}) {
        void* block = nullptr;
        pool_->Allocate(sizeof(Node), &block);
        return new (block) Node{nullptr, nullptr, item};
    }
    static void FreeNode(Node* node) {
        node->~Node();
        MemFree(node);
    }

  private:
    inline static MemAllocator* pool_ = nullptr;
    inline static u32 lists_ = 0;
};

// Links an unlinked node before the given one.
template <class Item>
void ListLinkBefore(ListNode<Item>* node, ListNode<Item>* position) {
    node->next = position;
    node->prev = position->prev;
    position->prev->next = node;
    position->prev = node;
}

// A new node holding the item, linked before the given node; before the sentinel
// means at the end.
template <class Item>
ListNode<Item>* ListInsertBefore(ListNode<Item>* position, const std::type_identity_t<Item>& item) {
    ListNode<Item>* node = NodePool<ListNode<Item>>::NewNode(item);
    ListLinkBefore(node, position);
    return node;
}

// The first node from first up to, not including, end whose item equals the given one.
template <class Item>
ListNode<Item>* ListFindItem(ListNode<Item>* first, ListNode<Item>* end, const std::type_identity_t<Item>& item) {
    for (ListNode<Item>* n = first; n != end; n = n->next) {
        if (n->item == item) return n;
    }
    return nullptr;
}

// Unlinks the node and clears its links; the node stays allocated.
template <class Item>
void ListUnlink(ListNode<Item>* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
}

// Unlinks and frees the node; an item that is a pointer is not deleted.
template <class Item>
void ListEraseNode(ListNode<Item>* node) {
    ListUnlink(node);
    NodePool<ListNode<Item>>::FreeNode(node);
}

// ListEraseNode for each node from first up to, not including, last.
template <class Item>
void ListEraseRange(ListNode<Item>* first, ListNode<Item>* last) {
    while (first != last) {
        ListNode<Item>* next = first->next;
        ListEraseNode(first);
        first = next;
    }
}
