#pragma once
// Pooled lists: PtrList holds pointers (optionally owning the objects), ValueList holds
// records by value. The sorted forms keep an ordering function that answers whether
// its first item may stay ahead of its second.
#include "engine/core/ListNode.h"

template <class Item>
class PooledList {
  public:
    using Node = ListNode<Item>;

    PooledList() {
        NodePool<Node>::AddList();
        head_ = NodePool<Node>::NewNode();
        head_->next = head_;
        head_->prev = head_;
    }
    ~PooledList() {
        ListEraseRange(head_->next, head_);
        NodePool<Node>::FreeNode(head_);
        NodePool<Node>::RemoveList();
    }
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;

    // The sentinel: the end marker of every walk.
    Node* Head() const { return head_; }
    Node* First() const { return head_->next; }
    Node* Last() const { return head_->prev; }
    bool IsEmpty() const { return head_->next == head_; }
    u32 Count() const {
        u32 n = 0;
        for (Node* p = First(); p != head_; p = p->next) ++n;
        return n;
    }

    Node* Append(const Item& item) { return ListInsertBefore(head_, item); }
    Node* Find(const Item& item) const { return ListFindItem(First(), head_, item); }

  protected:
    // The first node whose item may not stay ahead of the new item (or the sentinel).
    template <class Key, class Order>
    Node* SortedPlaceBy(const Key& item, Order mayStayAhead) const {
        Node* n = First();
        while (n != head_ && mayStayAhead(n->item, item)) n = n->next;
        return n;
    }

    Node* head_;
};

template <class T>
class PtrList : public PooledList<T*> {
  public:
    using Node = typename PooledList<T*>::Node;

    explicit PtrList(bool ownsItems) : ownsItems_(ownsItems) {}
    ~PtrList() {
        while (!this->IsEmpty()) RemoveNode(this->First());
    }

    bool OwnsItems() const { return ownsItems_; }

    // Unlinks and frees the node, deleting its item first when the list owns it.
    void RemoveNode(Node* node) {
        ListUnlink(node);
        if (ownsItems_ && node->item) delete node->item;
        NodePool<Node>::FreeNode(node);
    }
    // Removes the first node holding the item; false when there is none.
    bool Remove(T* item) {
        Node* n = this->Find(item);
        if (n) RemoveNode(n);
        return n != nullptr;
    }

  private:
    u8 ownsItems_;
};

template <class T>
class SortedPtrList : public PtrList<T> {
  public:
    using Node = typename PtrList<T>::Node;
    using Order = bool (*)(const T* ahead, const T* item);

    SortedPtrList(bool ownsItems, Order order) : PtrList<T>(ownsItems), order_(order) {}

    Node* SortedPlace(const T* item) const { return this->SortedPlaceBy(item, order_); }
    Node* InsertSorted(T* item) { return ListInsertBefore(SortedPlace(item), item); }

  private:
    Order order_;
};

template <class T>
class ValueList : public PooledList<T> {};

template <class T>
class SortedValueList : public ValueList<T> {
  public:
    using Node = typename ValueList<T>::Node;
    using Order = bool (*)(const T& ahead, const T& item);

    explicit SortedValueList(Order order) : order_(order) {}

    Node* SortedPlace(const T& item) const { return this->SortedPlaceBy(item, order_); }
    Node* InsertSorted(const T& item) { return ListInsertBefore(SortedPlace(item), item); }

  private:
    Order order_;
};
